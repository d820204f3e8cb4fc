/*
 * Parses a sound list into entries and then runs each entry as a small timer that plays, loops and
 * fades its sample. Load or Read replaces the whole set. Starting an entry only arms its state and
 * countdown; the new sound begins in Update, which must therefore be called regularly. An entry
 * keeps the last handle it got from sceneSounds() so that its loop can be faded out later.
 * Reloading forgets those handles and the sample names, so StopAll and ReleaseSamples belong
 * before it.
 */
#include "Estate/AmbientSoundSet.h"

#include "Core/Files/DiskPath.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/SceneSounds.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

#include <cctype>
#include <fstream>

namespace {

// The cast matters: isalnum is undefined for negative char values, which bytes above 127 can be.
bool isAmbientWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// One line without its newline; false at the end of the stream. A line longer than the reader's
// buffer is reported and skipped whole, so that its rest is never read as lines of its own.
bool readAmbientLine(std::istream& in, std::string& line)
{
    while (std::getline(in, line)) {
        if (line.size() <= AmbientSoundSet::kLongestLine)
            return true;
        logError("Ambient sounds: a line longer than " + std::to_string(AmbientSoundSet::kLongestLine) +
                 " characters is skipped: " + line.substr(0, 40) + "...");
    }
    return false;
}

} // namespace

// --- Reading -----------------------------------------------------------------------------------------

bool AmbientSoundSet::ParseHeader(const std::string& line, std::string& name)
{
    // The bracket may stand anywhere in the line, so "x[Bird1]y" also names Bird1.
    const std::size_t open = line.find('[');
    if (open == std::string::npos)
        return false;
    const std::size_t close = line.find(']', open + 1);
    if (close == std::string::npos || close == open + 1)
        return false;
    name = line.substr(open + 1, close - open - 1);
    return true;
}

bool AmbientSoundSet::ParseKeyLine(const std::string& line, std::string& key, std::string& value)
{
    std::size_t start = 0;
    while (start < line.size() && !isAmbientWordChar(line[start]))
        ++start;
    const std::size_t equals = line.find('=', start);
    if (start >= line.size() || equals == std::string::npos)
        return false;
    key = line.substr(start, equals - start);
    // Only the end is trimmed, so a leading minus survives: "pan=-1/1;" gives the value "-1/1".
    std::size_t end = line.size();
    while (end > equals + 1 && !isAmbientWordChar(line[end - 1]))
        --end;
    value = line.substr(equals + 1, end - (equals + 1));
    return true;
}

AmbientSoundSet::RangeList AmbientSoundSet::ParseRangeList(const std::string& value)
{
    RangeList ranges;
    std::size_t start = 0;
    // A minus also starts the list here, otherwise "-1/1" would lose its sign.
    while (start < value.size() && !isAmbientWordChar(value[start]) && value[start] != '-')
        ++start;
    if (start >= value.size())
        return ranges;
    const std::string list = value.substr(start);
    std::size_t begin = 0;
    while (begin <= list.size()) {
        // Without a further comma the item runs to the end, and begin then becomes size + 1, which
        // ends the loop. "0.5/1,0.2" gives 0.5 to 1 and 0.2 to 0.2.
        const std::size_t comma = std::min(list.find(',', begin), list.size());
        const std::string item = list.substr(begin, comma - begin);
        const std::size_t slash = item.find('/');
        Range range;
        range.min = StringToFloat(item.substr(0, slash));
        range.max = slash == std::string::npos ? range.min : StringToFloat(item.substr(slash + 1));
        ranges.push_back(range);
        begin = comma + 1;
    }
    return ranges;
}

void AmbientSoundSet::applyKey(Entry& entry, const std::string& line)
{
    std::string key, value;
    if (!ParseKeyLine(line, key, value))
        return;
    // Range keys add up: "volume=0.5" followed by "volume=1" leaves two ranges to pick from, while
    // a repeated single value such as "fade" replaces the earlier one. Unknown keys are ignored.
    auto appendTo = [&value](RangeList& list) {
        const RangeList more = ParseRangeList(value);
        list.insert(list.end(), more.begin(), more.end());
    };
    if (key == "volume")
        appendTo(entry.volume);
    else if (key == "pan")
        appendTo(entry.pan);
    else if (key == "pause")
        appendTo(entry.pause);
    else if (key == "delay")
        appendTo(entry.delay);
    else if (key == "playTime")
        appendTo(entry.playTime);
    else if (key == "loop")
        entry.loop = StringToBool(value);
    else if (key == "BuildingSound")
        entry.buildingSound = StringToBool(value);
    else if (key == "fade")
        entry.fadeTime = StringToFloat(value);
    else if (key == "purchase")
        entry.purchase = value;
}

void AmbientSoundSet::Load(const std::string& path)
{
    entries.clear();
    if (path.empty())
        return;
    std::ifstream in(Core::resolveDiskPath(path), std::ios::binary);
    if (in)
        Read(in);
}

void AmbientSoundSet::Read(std::istream& in)
{
    entries.clear();
    std::string line, section;
    bool inSection = false;
    while (!inSection && readAmbientLine(in, line))
        inSection = ParseHeader(line, section);
    while (inSection) {
        Entry entry;
        entry.sample = section;
        inSection = false;
        while (readAmbientLine(in, line)) {
            // The header that ends an entry is offered to it too: it counts only with an "=".
            applyKey(entry, line);
            if (ParseHeader(line, section)) {
                inSection = true;
                break;
            }
        }
        // Reached at the next header as well as at the end of the stream, so the last section is
        // kept too.
        entries.push_back(entry);
    }
}

// --- The set ------------------------------------------------------------------------------------------

void AmbientSoundSet::UploadSamples()
{
    // One call per entry: a sample named by two sections is uploaded twice, and ReleaseSamples
    // releases it twice to match.
    for (const Entry& entry : entries)
        sceneSounds().UploadSample(entry.sample);
}

void AmbientSoundSet::ReleaseSamples()
{
    for (const Entry& entry : entries)
        sceneSounds().ReleaseSample(entry.sample);
}

void AmbientSoundSet::StartAll()
{
    for (Entry& entry : entries)
        entry.SetActive(1, 1.0f);
}

void AmbientSoundSet::StartUnbound()
{
    for (Entry& entry : entries)
        if (entry.purchase.empty())
            entry.SetActive(1, 1.0f);
}

void AmbientSoundSet::StartForPurchase(const std::string& purchase)
{
    // An empty purchase would match the first unbound entry.
    for (Entry& entry : entries)
        if (entry.purchase == purchase) {
            entry.SetActive(1, 1.0f);
            return;
        }
}

void AmbientSoundSet::Stop(const std::string& sample)
{
    for (Entry& entry : entries)
        if (entry.sample == sample) {
            entry.Stop();
            return;
        }
}

void AmbientSoundSet::StopAll()
{
    for (Entry& entry : entries)
        entry.Stop();
}

void AmbientSoundSet::Update(float dt)
{
    for (Entry& entry : entries)
        entry.Update(dt);
}

float AmbientSoundSet::RandomInRanges(const RangeList& ranges)
{
    if (ranges.empty())
        return 0.0f;
    // The index stays in range as long as the draw lies in 0..32767. With two ranges a draw of
    // 8192 gives 0.25 * 2 = 0.5, so index 0; if that range is 0.5 to 1, a second draw of 16384
    // returns 0.75.
    const float pick = static_cast<float>(math::rand()) / 32768.0f;
    const Range& range = ranges[static_cast<std::size_t>(pick * static_cast<float>(ranges.size()))];
    if (range.min == range.max)
        return range.min;
    return range.min + static_cast<float>(math::rand()) / 32768.0f * (range.max - range.min);
}

// --- Entries ----------------------------------------------------------------------------------------

void AmbientSoundSet::Entry::SetActive(int newState, float newVolumeScale)
{
    // A refused start returns before anything is touched: state, countdown and a sounding loop
    // stay as they were.
    if (buildingSound && newState == 1 && !gameInfo.getLocalBool("PlayBuildSound", false))
        return;
    // A loop started again would otherwise sound twice, its first sound never stopped.
    if (playing && loop)
        fadeOutLoop();
    volumeScale = newVolumeScale;
    state = newState;
    if (newState == 1)
        countdown = AmbientSoundSet::RandomInRanges(delay);
}

void AmbientSoundSet::Entry::Stop()
{
    volumeScale = 1.0f;
    state = 0;
    // A one-shot already sounding gets no call here and is only kept from starting again.
    if (loop && playing)
        fadeOutLoop();
}

void AmbientSoundSet::Entry::Update(float dt)
{
    if (state == 0)
        return;
    if (!loop)
        updateOneShot(dt);
    else if (!buildingSound)
        updateLoop();
    else
        updateBuildingLoop(dt);
}

void AmbientSoundSet::Entry::updateOneShot(float dt)
{
    countdown -= dt;
    // The test is strict, so a countdown of 0 plays at the first Update with a positive dt.
    if (countdown >= 0.0f)
        return;
    // The pause runs from one start to the next.
    countdown = AmbientSoundSet::RandomInRanges(pause);
    SceneSoundSource& sounds = sceneSounds();
    handle = sounds.PlaySample(sample, false);
    // An empty list draws 0, so an entry without a "volume" key plays at volume 0.
    sounds.SetSampleVolume(handle, AmbientSoundSet::RandomInRanges(volume) * volumeScale);
    sounds.SetSamplePan(handle, AmbientSoundSet::RandomInRanges(pan));
}

void AmbientSoundSet::Entry::updateLoop()
{
    if (playing)
        return;
    countdown = AmbientSoundSet::RandomInRanges(pause);
    startLoop();
}

void AmbientSoundSet::Entry::updateBuildingLoop(float dt)
{
    // One countdown serves both halves of the cycle: with playTime=5/5 and pause=3/3 the loop
    // sounds 5 seconds, fades out, and starts again 3 seconds after the fade began.
    countdown -= dt;
    if (countdown >= 0.0f)
        return;
    if (!playing) {
        countdown = AmbientSoundSet::RandomInRanges(playTime);
        startLoop();
    } else {
        countdown = AmbientSoundSet::RandomInRanges(pause);
        fadeOutLoop();
    }
}

void AmbientSoundSet::Entry::startLoop()
{
    playing = true;
    SceneSoundSource& sounds = sceneSounds();
    // The new handle replaces the old one, so a loop still sounding must be faded out before this
    // call.
    handle = sounds.Play(sample, true, 0.0f, false, 1.0f);
    sounds.SetSamplePan(handle, AmbientSoundSet::RandomInRanges(pan));
    sounds.FadeSample(handle, fadeTime, AmbientSoundSet::RandomInRanges(volume) * volumeScale);
}

void AmbientSoundSet::Entry::fadeOutLoop()
{
    // Cleared at once, although the sound still fades for fadeTime; a restart may overlap that
    // tail.
    playing = false;
    sceneSounds().FadeSample(handle, fadeTime, 0.0f);
}
