#pragma once
// The background sound of a scene or a hidden-object level: entries read from a small INI-like
// list ("GardenSounds.txt", "HallWay.txt", a level's "soundFile"), each naming a sample and the
// random ranges of its volume, pan and pauses.
//
//     [Bird1]              a section: its name is the sample
//     volume=0.5/1,0.2     ranges: a/b is min/max, a lone number both; one pair is picked at random
//     pause=3/8            seconds from one start of a one-shot to the next
//     pan=-1/1
//     delay=2/2            seconds before the first play after the entry is started
//     loop=true            a loop fades in over "fade" seconds once and keeps sounding
//     BuildingSound=true   a loop that plays "playTime" and pauses "pause", only while the
//     playTime=5/5         player's "PlayBuildSound" is on
//     purchase=Fountain    started when that purchase is bought, not with the scene
//
// Keys run from the first letter, digit or "_" of a line to the "=" (blanks count: "volume = 1"
// is no "volume" key); values end at the last letter, digit or "_", so a carriage return or
// trailing punctuation is cut. Bools are true only for "true" and "1". A line longer than
// kLongestLine characters is reported and skipped whole. Sounds go through sceneSounds().
#include <istream>
#include <string>
#include <vector>

class AmbientSoundSet
{
public:
    static constexpr std::size_t kLongestLine = 255;

    struct Range
    {
        float min = 0.0f;
        float max = 0.0f;
    };
    using RangeList = std::vector<Range>;

    class Entry
    {
    public:
        // State 1 starts the entry (its delay counted anew), 0 stops it (a sounding loop fades out).
        // A building entry does not start while "PlayBuildSound" is off.
        void SetActive(int newState, float newVolumeScale);
        void Update(float dt);
        void Stop();

        float volumeScale = 1.0f;
        std::string sample;
        std::string purchase;
        RangeList volume, pan, pause, delay, playTime;
        float fadeTime = 1.0f;
        float countdown = 0.0f;
        bool loop = false;
        bool buildingSound = false;
        bool playing = false;
        int state = 0;
        int handle = -1;

    private:
        void updateOneShot(float dt);
        void updateLoop();
        void updateBuildingLoop(float dt);
        void startLoop();
        void fadeOutLoop();
    };

    // A file that cannot be opened leaves the set empty (no message).
    void Load(const std::string& path);
    // The same from any stream (the fuzz target, tests).
    void Read(std::istream& in);
    void UploadSamples();
    void ReleaseSamples();
    void StartAll();
    // Every entry bound to no purchase.
    void StartUnbound();
    // The first entry bound to exactly that purchase.
    void StartForPurchase(const std::string& purchase);
    // The first entry of that sample.
    void Stop(const std::string& sample);
    void StopAll();
    void Update(float dt);
    int GetCount() const { return static_cast<int>(entries.size()); }
    const std::vector<Entry>& GetEntries() const { return entries; }

    // 0 for an empty list; else a pair picked at random, and a value drawn inside it.
    static float RandomInRanges(const RangeList& ranges);
    static RangeList ParseRangeList(const std::string& value);
    // The section name of a header line; false for any other line (and for "[]").
    static bool ParseHeader(const std::string& line, std::string& name);
    // The key and value of a key line; false for a line without "=" after its key's start.
    static bool ParseKeyLine(const std::string& line, std::string& key, std::string& value);

private:
    static void applyKey(Entry& entry, const std::string& line);

    std::vector<Entry> entries;
};
