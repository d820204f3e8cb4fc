#pragma once
// The speech tests' world: texts by id on a fixed-width font (every letter 10 wide, 20 high), the
// current hall's purchase states, the sounds played and the reports made, all put back afterwards.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Characters/CharacterHall.h"
#include "Estate/SceneSounds.h"
#include "Render/Text/TText.h"
#include "Shell/GameState/GameInfo.h"
#include "Support/FileTestSupport.h"
#include "CharacterTestHall.h"
#include "Support/RichTextSupport.h"
#include "math/Random.h"

// Texts made on demand: the id "L19" is nineteen letters; any other id is its own text. An id
// starting with "Gone" has no text at all.
class SpeechTexts : public TextDirectory
{
public:
    explicit SpeechTexts(const TextStyle& style) : style(style) {}
    TText* getText(const std::string& id) override
    {
        if (id.rfind("Gone", 0) == 0)
            return nullptr;
        auto& text = texts[id];
        if (!text) {
            std::string body = id;
            if (id.size() > 1 && id[0] == 'L' && std::isdigit(static_cast<unsigned char>(id[1])))
                body = std::string(static_cast<std::size_t>(std::stoi(id.substr(1))), 'x');
            text = std::make_unique<TText>(body, "", &style);
        }
        return text.get();
    }
    void registerText(TText*) override {}
    void unregisterText(TText*) override {}

    const TextStyle& style;
    std::map<std::string, std::unique_ptr<TText>> texts;
};

// Every play as "sample" and every pan as "sample pan=<value>"; handles count from 1.
class SpeechSounds : public SceneSoundSource
{
public:
    int Play(const std::string& sample, bool, float, bool, float) override
    {
        samples.push_back(sample);
        calls.push_back(sample);
        return static_cast<int>(samples.size());
    }
    bool IsSamplePlaying(int) override { return true; }
    bool SetSampleVolume(int, float) override { return true; }
    bool SetSamplePan(int handle, float pan) override
    {
        pans.push_back(pan);
        calls.push_back(samples.at(static_cast<std::size_t>(handle - 1)) + " pan");
        return true;
    }
    bool FadeSample(int, float, float) override { return true; }
    bool StopSample(int) override { return true; }
    float GetSoundVolume() override { return 100.0f; }

    std::vector<std::string> samples;
    std::vector<std::string> calls;
    std::vector<float> pans;
};

class SpeechTest : public ::testing::Test
{
protected:
    SpeechTest()
    {
        style.font = richtext::makeMonoFont("speech", 10, 10, 20);
        previousTexts = TextDirectory::installed();
        TextDirectory::install(&texts);
        setCharacterHall(&hall);
        setSceneSoundSource(&sounds);
        gameInfo.SetTextSpeed(1.0f);
        math::srand(7);
    }
    ~SpeechTest() override
    {
        TextDirectory::install(previousTexts); // the resource manager, for the tests that follow
        setCharacterHall(nullptr);
        setSceneSoundSource(nullptr);
        gameInfo.SetTextSpeed(1.0f);
    }

    TextDirectory* previousTexts = nullptr;
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    richtext::FontState fonts;
    TextStyle style;
    SpeechTexts texts{style};
    CharacterTestHall hall;
    SpeechSounds sounds;
};
