// soundmaker: writes the demo's sounds as small Ogg Vorbis files into a folder (default
// data/sounds): the widgets' click and hover samples, a music loop, an ambience loop, the demo
// movie's voice and music, the jingle over the music, the sliding windows' whooshes and the
// hidden-object level's start and mouse-block sounds, its customers' sounds and the sounds of its
// scene objects (the opening boxes among them), the hall's purchase sounds and appearance jingles,
// and the birds' song and chirps, and the letter's arrival and its waiting ring.
// scene objects (the opening boxes among them), and the hall's purchase sounds and appearance jingles,
// its fireplace's crackle and its phone's ring, and its fountain's splash.
//
//     build/bin/soundmaker [folder]
#include "OggEncode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include "ToolUsage.h"

namespace {

constexpr int kRate = 22050;

std::int16_t toSample(double value)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

// A tone that starts at once and dies away: the feel of a click.
std::vector<std::int16_t> click(double frequency, double seconds, double amplitude, double decay)
{
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::exp(-t * decay) * std::min(1.0, t * 2000.0);
        pcm[i] = toSample(amplitude * envelope * (std::sin(2 * M_PI * frequency * t) + 0.3 * std::sin(4 * M_PI * frequency * t)));
    }
    return pcm;
}

// Four bars of a soft arpeggio; the loop is seamless because every note ends at silence.
std::vector<std::int16_t> musicLoop()
{
    const double notes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23,
                            440.00, 587.33, 440.00, 349.23, 246.94, 293.66, 392.00, 493.88};
    const double noteLength = 0.25;
    std::vector<std::int16_t> pcm;
    for (double note : notes)
    {
        const int frames = static_cast<int>(noteLength * kRate);
        for (int i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            const double envelope = std::min(1.0, t * 200.0) * std::exp(-t * 6.0) * (1.0 - t / noteLength);
            pcm.push_back(toSample(0.35 * envelope * std::sin(2 * M_PI * note * t)));
        }
    }
    return pcm;
}

// Wind: low-passed noise whose loudness swells; faded at both ends so that the loop joins.
std::vector<std::int16_t> ambienceLoop()
{
    const double seconds = 4.0;
    const int frames = static_cast<int>(seconds * kRate);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<std::int16_t> pcm(frames);
    double low = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        low += 0.02 * (noise(random) - low);
        const double swell = 0.6 + 0.4 * std::sin(2 * M_PI * t / seconds);
        const double edge = std::min(1.0, std::min(t, seconds - t) * 8.0);
        pcm[i] = toSample(2.5 * low * swell * edge);
    }
    return pcm;
}

// The movie's voice: three "syllables" on a 415 Hz voice with its octave, each swelling and
// fading. Nothing else in the demo sounds at 415 Hz: a test finds the voice in the output by it.
std::vector<std::int16_t> movieVoice()
{
    const double seconds = 1.8;
    const double syllable = 0.6;
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double within = std::fmod(t, syllable) / syllable;
        const double envelope = std::sin(M_PI * within);
        const double voice = std::sin(2 * M_PI * 415.0 * t) + 0.4 * std::sin(2 * M_PI * 830.0 * t);
        pcm[i] = toSample(0.45 * envelope * voice);
    }
    return pcm;
}

// The movie's music: slow low chords under the scenes, eight seconds, fading out at its end.
std::vector<std::int16_t> movieMusic()
{
    const double chords[][3] = {{110.0, 164.81, 220.0}, {98.0, 146.83, 196.0}, {87.31, 130.81, 174.61}, {98.0, 146.83, 196.0}};
    const double chordLength = 2.0;
    std::vector<std::int16_t> pcm;
    for (const auto& chord : chords)
    {
        const int frames = static_cast<int>(chordLength * kRate);
        for (int i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            const double envelope = std::min(1.0, t * 4.0) * std::min(1.0, (chordLength - t) * 4.0);
            double sum = 0.0;
            for (double note : chord)
                sum += std::sin(2 * M_PI * note * t);
            pcm.push_back(toSample(0.15 * envelope * sum));
        }
    }
    return pcm;
}

// The jingle over the music: three rising notes and a held chord, 1.6 s, at 784 Hz and above
// (nothing else in the demo sounds that high for that long).
std::vector<std::int16_t> jingle()
{
    const double notes[] = {784.0, 987.77, 1174.66};
    std::vector<std::int16_t> pcm;
    for (double note : notes)
    {
        const int frames = static_cast<int>(0.2 * kRate);
        for (int i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            const double envelope = std::min(1.0, t * 300.0) * std::exp(-t * 4.0);
            pcm.push_back(toSample(0.4 * envelope * std::sin(2 * M_PI * note * t)));
        }
    }
    const int frames = static_cast<int>(1.0 * kRate);
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t * 300.0) * (1.0 - t);
        double sum = 0.0;
        for (double note : notes)
            sum += std::sin(2 * M_PI * note * t);
        pcm.push_back(toSample(0.2 * envelope * sum));
    }
    return pcm;
}

// A window sliding: noise swept through a resonance that rises (in) or falls (out), 0.4 s.
std::vector<std::int16_t> whoosh(bool rising)
{
    const double seconds = 0.4;
    const int frames = static_cast<int>(seconds * kRate);
    std::mt19937 random(rising ? 11 : 13);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<std::int16_t> pcm(frames);
    double low = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / seconds;
        const double openness = 0.02 + 0.2 * (rising ? u : 1.0 - u);
        low += openness * (noise(random) - low);
        pcm[i] = toSample(1.5 * low * std::sin(M_PI * u));
    }
    return pcm;
}

// A steady tone with soft ends: one frequency that a recording can be searched for.
std::vector<std::int16_t> tone(double frequency, double seconds, double amplitude)
{
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min({1.0, t * 50.0, (seconds - t) * 50.0});
        pcm[i] = toSample(amplitude * envelope * std::sin(2 * M_PI * frequency * t));
    }
    return pcm;
}

// A tone that glides from one pitch to another, with a slight wobble when creaking: a box's lid.
std::vector<std::int16_t> glide(double from, double to, double seconds, double amplitude, double wobble)
{
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> pcm(frames);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double frequency = (from + (to - from) * t / seconds) * (1.0 + wobble * std::sin(2 * M_PI * 23.0 * t));
        phase += 2 * M_PI * frequency / kRate;
        const double envelope = std::min({1.0, t * 80.0, (seconds - t) * 20.0});
        pcm[i] = toSample(amplitude * envelope * (std::sin(phase) + 0.25 * std::sin(3 * phase)));
    }
    return pcm;
}

// Three tones rising by a major third and a fifth, 0.15 s each: a purchase's appearance.
std::vector<std::int16_t> chime(double base)
{
    std::vector<std::int16_t> pcm;
    for (double step : {1.0, 1.25, 1.5}) {
        const std::vector<std::int16_t> part = tone(base * step, 0.15, 0.5);
        pcm.insert(pcm.end(), part.begin(), part.end());
    }
    return pcm;
}

// A fire's crackle, 2 s, looped: a low hum with sparse clicks of noise; the clicks fall silent
// at both ends so that the loop joins.
std::vector<std::int16_t> crackle()
{
    const double seconds = 2.0;
    const int frames = static_cast<int>(seconds * kRate);
    std::mt19937 random(17);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::uniform_int_distribution<int> pop(0, 2200);
    std::vector<std::int16_t> pcm(frames);
    double click = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        if (pop(random) == 0 && t > 0.05 && t < seconds - 0.05)
            click = 0.5;
        click *= 0.995;
        // Whole cycles of the hum in the loop's 2 s: the loop joins without a step.
        pcm[i] = toSample(0.45 * std::sin(2 * M_PI * 175.0 * t) + click * noise(random));
    }
    return pcm;
}

// A telephone's ring: 1 s of two tones alternating 20 times a second.
std::vector<std::int16_t> ring()
{
    const double seconds = 1.0;
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double frequency = static_cast<int>(t * 40.0) % 2 == 0 ? 1480.0 : 1661.2;
        const double envelope = std::min({1.0, t * 50.0, (seconds - t) * 50.0});
        pcm[i] = toSample(0.4 * envelope * std::sin(2 * M_PI * frequency * t));
    }
    return pcm;
}

// The hall's purchases in their fixed order; "Buy" + the name is each one's sound.
const char* const kHallPurchases[] = {"Mebel", "Kamin",  "Ground", "Kennel",  "Library", "TV",     "Kover",
                                      "Cage",  "Aquarium", "Wall", "Ballustrada", "Clock", "Chair", "Sculpture",
                                      "Lantern", "Dospeh", "Blinds", "Piano", "Fountain", "Tree"};

// Purchase i sounds 523.25 Hz (C5) raised by i quarter tones: the rug (6) is 622.3 Hz.
double hallPurchaseFrequency(int index) { return 523.25 * std::pow(2.0, index / 24.0); }

bool write(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm, float quality)
{
    const std::vector<unsigned char> bytes = oggencode::encodeVorbis(pcm, 1, kRate, quality);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s: %zu bytes\n", file.string().c_str(), bytes.size());
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (answeredHelp(argc, argv, "usage: soundmaker [FOLDER]\nWrites the demo's sounds into FOLDER (data/sounds).\n"))
        return 0;
    const std::filesystem::path folder = argc > 1 ? argv[1] : "data/sounds";
    std::filesystem::create_directories(folder);
    bool ok = true;
    ok &= write(folder / "button_click.ogg", click(880.0, 0.12, 0.6, 40.0), 0.0f);
    ok &= write(folder / "button_hover.ogg", click(1760.0, 0.06, 0.25, 80.0), 0.0f);
    ok &= write(folder / "round_click.ogg", click(660.0, 0.15, 0.6, 30.0), 0.0f);
    ok &= write(folder / "round_hover.ogg", click(1320.0, 0.06, 0.25, 80.0), 0.0f);
    ok &= write(folder / "music_loop.ogg", musicLoop(), -0.1f);
    ok &= write(folder / "ambience_loop.ogg", ambienceLoop(), -0.1f);
    ok &= write(folder / "movie_voice.ogg", movieVoice(), -0.1f);
    ok &= write(folder / "movie_music.ogg", movieMusic(), -0.1f);
    ok &= write(folder / "jingle.ogg", jingle(), -0.1f);
    ok &= write(folder / "window_in.ogg", whoosh(true), -0.1f);
    ok &= write(folder / "window_out.ogg", whoosh(false), -0.1f);
    // Opening boxes: a drawer sliding out (rising) and in (falling), a lid turning open and shut
    // (a creaking glide).
    ok &= write(folder / "box_out.ogg", glide(330.0, 660.0, 0.25, 0.5, 0.0), -0.1f);
    ok &= write(folder / "box_in.ogg", glide(660.0, 330.0, 0.25, 0.5, 0.0), -0.1f);
    ok &= write(folder / "box_rotate_out.ogg", glide(220.0, 440.0, 0.4, 0.5, 0.04), -0.1f);
    ok &= write(folder / "box_rotate_in.ogg", glide(440.0, 220.0, 0.4, 0.5, 0.04), -0.1f);
    // The hidden-object level: its start (a bright 1397 Hz bell), the mouse blocked (a low 196 Hz
    // buzz) and free again (a 988 Hz blip).
    ok &= write(folder / "ispy_level_begin.ogg", tone(1396.9, 1.2, 0.6), -0.1f);
    ok &= write(folder / "block_mouse.ogg", tone(196.0, 0.5, 0.6), -0.1f);
    ok &= write(folder / "unblock_mouse.ogg", tone(987.8, 0.3, 0.5), -0.1f);
    // The customers: an object found (1661.2 Hz), its flight ended at the customer (1244.5 Hz), a
    // customer coming (554.4 Hz) and going (370 Hz), a hint shown (2217.5 Hz).
    ok &= write(folder / "ispy_found_item.ogg", tone(1661.2, 0.4, 0.6), -0.1f);
    ok &= write(folder / "ispy_item_fly_end.ogg", tone(1244.5, 0.4, 0.6), -0.1f);
    ok &= write(folder / "ispy_customer_come.ogg", tone(554.4, 0.5, 0.5), -0.1f);
    ok &= write(folder / "ispy_customer_out.ogg", tone(370.0, 0.5, 0.5), -0.1f);
    ok &= write(folder / "ispy_show_hint.ogg", tone(2217.5, 0.4, 0.5), -0.1f);
    // The desk: coins jumping (740 Hz), flying off (1175 Hz) and clicked (1568 Hz), a heart
    // bursting (311 Hz), the thermometer ending (1047 Hz) and the clock's warning (415 Hz).
    ok &= write(folder / "money_jump.ogg", tone(740.0, 0.15, 0.5), -0.1f);
    ok &= write(folder / "money_fly.ogg", tone(1174.7, 0.3, 0.5), -0.1f);
    ok &= write(folder / "money_click.ogg", tone(1568.0, 0.1, 0.5), -0.1f);
    ok &= write(folder / "heart_explosion.ogg", tone(311.1, 0.4, 0.6), -0.1f);
    ok &= write(folder / "termo_end.ogg", tone(1046.5, 0.3, 0.5), -0.1f);
    ok &= write(folder / "time_is_out.ogg", tone(415.3, 0.8, 0.6), -0.1f);
    // Hint pickups and coins: a thermometer (1319 Hz), photo (1480 Hz) or show pickup (1976 Hz)
    // taken, the photo's shutter as it lands (2093 Hz) and a coin taken (2637 Hz).
    ok &= write(folder / "termo_hit.ogg", tone(1318.5, 0.3, 0.5), -0.1f);
    ok &= write(folder / "photo_hit.ogg", tone(1480.0, 0.3, 0.5), -0.1f);
    ok &= write(folder / "show_hit.ogg", tone(1975.5, 0.3, 0.5), -0.1f);
    ok &= write(folder / "photo_shot.ogg", tone(2093.0, 0.3, 0.5), -0.1f);
    ok &= write(folder / "coin_found.ogg", tone(2637.0, 0.3, 0.5), -0.1f);
    // The showcase's sound objects: three hums a resting mouse swells and fades (220, 277 and
    // 330 Hz, 3 s each) and a spray's hiss (3520 Hz).
    ok &= write(folder / "hum_low.ogg", tone(220.0, 3.0, 0.5), -0.1f);
    ok &= write(folder / "hum_mid.ogg", tone(277.2, 3.0, 0.5), -0.1f);
    ok &= write(folder / "hum_high.ogg", tone(329.6, 3.0, 0.5), -0.1f);
    ok &= write(folder / "spray_hiss.ogg", tone(3520.0, 0.4, 0.4), -0.1f);
    // The end of a won level: "Level complete" (1108.7 Hz), the statistics butler sliding in
    // (493.9 Hz) and his three "Wow"s (2349.3, 2489 and 2793.8 Hz).
    ok &= write(folder / "level_end.ogg", tone(1108.7, 0.8, 0.6), -0.1f);
    ok &= write(folder / "butler_appear.ogg", tone(493.9, 0.6, 0.5), -0.1f);
    ok &= write(folder / "wow1.ogg", tone(2349.3, 0.4, 0.5), -0.1f);
    ok &= write(folder / "wow2.ogg", tone(2489.0, 0.4, 0.5), -0.1f);
    ok &= write(folder / "wow3.ogg", tone(2793.8, 0.4, 0.5), -0.1f);
    // The statistics sheet: a heading spelled (659.3 Hz), the tip (784 Hz), a rule drawn
    // (880 Hz), a figure rolling in (1318.5 Hz), the total's flourish (1760 Hz) and a chip
    // flying onto the sheet (587.3 Hz).
    ok &= write(folder / "stat_appear.ogg", tone(659.3, 0.4, 0.5), -0.1f);
    ok &= write(folder / "tip_appear.ogg", tone(784.0, 0.3, 0.4), -0.1f);
    ok &= write(folder / "line_appear.ogg", tone(880.0, 0.3, 0.4), -0.1f);
    ok &= write(folder / "number_appear.ogg", tone(1318.5, 0.2, 0.4), -0.1f);
    ok &= write(folder / "total_score_appear.ogg", tone(1760.0, 0.6, 0.5), -0.1f);
    ok &= write(folder / "fishka_fly.ogg", tone(587.3, 0.4, 0.4), -0.1f);
    // The hall: a tone per purchase bought, the drum kit's low 261.6 Hz, and two appearance jingles.
    for (int i = 0; i < 20; ++i) {
        std::string file = std::string("buy_") + kHallPurchases[i] + ".ogg";
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
        ok &= write(folder / file, tone(hallPurchaseFrequency(i), 0.6, 0.6), -0.1f);
    }
    ok &= write(folder / "buy_drums.ogg", tone(261.6, 0.6, 0.6), -0.1f);
    ok &= write(folder / "buy_jingle_low.ogg", chime(392.0), -0.1f);
    ok &= write(folder / "buy_jingle_high.ogg", chime(784.0), -0.1f);
    // The birds: a song that rises from 2500 to 3200 Hz, and seven chirps when one is clicked,
    // "ClickOnBird" n at 1700 + 100 n Hz (1800 to 2400 Hz).
    ok &= write(folder / "bird_song.ogg", glide(2500.0, 3200.0, 0.35, 0.4, 0.02), -0.1f);
    for (int n = 1; n <= 7; ++n)
        ok &= write(folder / ("click_on_bird" + std::to_string(n) + ".ogg"), tone(1700.0 + 100.0 * n, 0.3, 0.6), -0.1f);
    // Rain in the hall: a steady 2349 Hz loop (2 s, whole periods) and three rolls of thunder at
    // 1175, 1397 and 1568 Hz. All mono, so that the hall can pan the thunder.
    ok &= write(folder / "rain_loop.ogg", tone(2349.3, 2.0, 0.4), -0.1f);
    ok &= write(folder / "thunder_1.ogg", tone(1174.7, 0.8, 0.6), -0.1f);
    ok &= write(folder / "thunder_2.ogg", tone(1396.9, 0.8, 0.6), -0.1f);
    ok &= write(folder / "thunder_3.ogg", tone(1568.0, 0.8, 0.6), -0.1f);
    // The hall's fireplace, phone and appearances: the fire's crackle (a loop whose steady 175 Hz
    // hum a recording is searched for, under sparse clicks), the phone's ring (1480 Hz warbling
    // with 1661 Hz) and the phone arriving (880 Hz).
    ok &= write(folder / "fireplace.ogg", crackle(), -0.1f);
    ok &= write(folder / "phone_dzin.ogg", ring(), -0.1f);
    ok &= write(folder / "buy_phone.ogg", tone(880.0, 0.5, 0.6), -0.1f);
    // The estate panel's cash counting: a short 2960 Hz tick per step.
    ok &= write(folder / "change_money.ogg", tone(2960.0, 0.05, 0.3), -0.1f);
    // The hall fountain's splash when its water is clicked ("ClickOnWater"): 2540 Hz, apart from the clock's tick.
    ok &= write(folder / "click_on_water.ogg", tone(2540.0, 0.5, 0.6), -0.1f);
    // The design row's padlock when a locked slot is clicked ("ClickLock"): a short 3420 Hz knock.
    ok &= write(folder / "click_lock.ogg", tone(3420.0, 0.15, 0.5), -0.1f);
    // An estate slot clicked without the money for it ("ClickNoMoney"): a low 233.1 Hz buzz.
    ok &= write(folder / "click_no_money.ogg", tone(233.1, 0.25, 0.5), -0.1f);
    // The newspaper page swinging onto the estate screen ("news_paper_appear"): 2222 Hz for 0.6 s.
    ok &= write(folder / "news_paper_appear.ogg", tone(2222.0, 0.6, 0.5), -0.1f);
    // The shop's panels sliding in ("TarnelPanelIn", 349.2 Hz) and out ("TarnelPanelOut", 466.2 Hz),
    // a purchase's variants flying in ("VariantFlyIn", 3830 Hz) and back ("VariantFlyOut", 3620 Hz),
    // and a variant clicked ("ClickOnVariant", a short 4434 Hz tick).
    ok &= write(folder / "panel_in.ogg", tone(349.2, 0.2, 0.4), -0.1f);
    ok &= write(folder / "panel_out.ogg", tone(466.2, 0.2, 0.4), -0.1f);
    ok &= write(folder / "variant_fly_in.ogg", tone(3830.0, 0.25, 0.4), -0.1f);
    ok &= write(folder / "variant_fly_out.ogg", tone(3620.0, 0.25, 0.4), -0.1f);
    ok &= write(folder / "click_on_variant.ogg", tone(4434.0, 0.1, 0.4), -0.1f);
    // The fireworks of the garden and of the hall's end of the game: three launch shots (698.5, 830.6
    // and 932.3 Hz) and three bursts (3951.1, 3136 and 3322.4 Hz: 2960 Hz is the cash tick's and the
    // lamp's), mono so that each rocket is panned by its place.
    const double fireworkShots[] = {698.5, 830.6, 932.3};
    const double fireworkBursts[] = {3951.1, 3136.0, 3322.4};
    for (int n = 1; n <= 3; ++n) {
        ok &= write(folder / ("firework_shot" + std::to_string(n) + ".ogg"), tone(fireworkShots[n - 1], 0.3, 0.5), -0.1f);
        ok &= write(folder / ("firework_explode" + std::to_string(n) + ".ogg"), tone(fireworkBursts[n - 1], 0.4, 0.5),
                    -0.1f);
    }
    // The hall's decorations and ambience: the clock's tick (a 0.4 s knock at 1865 Hz, replayed
    // whenever it ends), a lamp switched (2960 Hz), a gold fish coming into view (3729 Hz), and the
    // sounds of "HallWay.txt": a 415 Hz hum looping (2 s, whole periods), a 4186 Hz drip now and
    // then, a building loop at 155.5 Hz and the aquarium's bubbling at 4699 Hz once it is bought.
    ok &= write(folder / "clock_tick.ogg", tone(1865.0, 0.4, 0.5), -0.1f);
    ok &= write(folder / "light_on.ogg", tone(2960.0, 0.25, 0.5), -0.1f);
    ok &= write(folder / "buy_gold_fish.ogg", tone(3729.3, 0.6, 0.5), -0.1f);
    ok &= write(folder / "hall_hum.ogg", tone(415.0, 2.0, 0.4), -0.1f);
    ok &= write(folder / "hall_drip.ogg", tone(4186.0, 0.3, 0.5), -0.1f);
    ok &= write(folder / "hall_build.ogg", tone(155.5, 2.0, 0.5), -0.1f);
    ok &= write(folder / "aquarium_bubbles.ogg", tone(4699.0, 2.0, 0.3), -0.1f);
    // The characters' speech: a bubble or a dream cloud opening ("TalkPeople", 3050 Hz, mono so that
    // it is panned by where the character stands) and the butler's click voices "VelmerVoice" n at
    // 4300 + 100 n Hz (4400 to 4600 Hz).
    ok &= write(folder / "talk_people.ogg", tone(3050.0, 0.4, 0.5), -0.1f);
    for (int n = 1; n <= 3; ++n)
        ok &= write(folder / ("velmer_voice" + std::to_string(n) + ".ogg"), tone(4300.0 + 100.0 * n, 0.3, 0.5), -0.1f);
    // A dialogue window popping in ("TrainIn", 2730 Hz).
    ok &= write(folder / "train_in.ogg", tone(2730.0, 0.35, 0.5), -0.1f);
    // A tutorial window leaving ("TrainOut", 3240 Hz).
    ok &= write(folder / "train_out.ogg", tone(3240.0, 0.3, 0.5), -0.1f);
    // The butler's footsteps by the floor, "PeopleWalk" n at 5150 + 100 n Hz (5150 to 5450 Hz), and his
    // poses: a clap ("Hlopaet", 5550 Hz), the rocking chair's creaks ("Kreslo" n at 5550 + 100 n Hz,
    // 5650 to 5850 Hz), the fireplace poked (5950 Hz), the broom (6050 Hz) and the newspaper opened
    // (6150 Hz) and folded (6250 Hz). All mono, so that the footsteps are panned by where he walks.
    for (int n = 0; n <= 3; ++n)
        ok &= write(folder / ("people_walk" + std::to_string(n) + ".ogg"), tone(5150.0 + 100.0 * n, 0.15, 0.5), -0.1f);
    ok &= write(folder / "velmer_clap.ogg", tone(5550.0, 0.2, 0.5), -0.1f);
    for (int n = 1; n <= 3; ++n)
        ok &= write(folder / ("velmer_chair" + std::to_string(n) + ".ogg"), tone(5550.0 + 100.0 * n, 0.3, 0.5), -0.1f);
    ok &= write(folder / "velmer_kamin.ogg", tone(5950.0, 0.3, 0.5), -0.1f);
    ok &= write(folder / "velmer_broom.ogg", tone(6050.0, 0.3, 0.5), -0.1f);
    ok &= write(folder / "newspaper_open.ogg", tone(6150.0, 0.3, 0.5), -0.1f);
    ok &= write(folder / "newspaper_close.ogg", tone(6250.0, 0.3, 0.5), -0.1f);
    // The butler calling the dog ("PeopleCallDog" n at 6250 + 100 n Hz, 6350 to 6550 Hz), mono so that
    // the call is panned by where he stands.
    for (int n = 1; n <= 3; ++n)
        ok &= write(folder / ("people_call_dog" + std::to_string(n) + ".ogg"), tone(6250.0 + 100.0 * n, 0.3, 0.5), -0.1f);
    // The butler's piano loops "LP_Piano" n at 7050 + 100 n Hz (7150 to 7350 Hz; 2 s, silent at both
    // ends so that the loop joins) and his drum beats "Drums" n at 7350 + 100 n Hz (7450 to 7650 Hz).
    for (int n = 1; n <= 3; ++n)
        ok &= write(folder / ("velmer_piano" + std::to_string(n) + ".ogg"), tone(7050.0 + 100.0 * n, 2.0, 0.4), -0.1f);
    for (int n = 1; n <= 3; ++n)
        ok &= write(folder / ("velmer_drums" + std::to_string(n) + ".ogg"), tone(7350.0 + 100.0 * n, 0.25, 0.5), -0.1f);
    // The dog answering a click ("ClickOnDog" n at 7750 + 100 n Hz, 7850 to 8650 Hz), mono so that
    // its bark at the new kennel is panned by where it sits.
    for (int n = 1; n <= 9; ++n)
        ok &= write(folder / ("click_on_dog" + std::to_string(n) + ".ogg"), tone(7750.0 + 100.0 * n, 0.3, 0.5), -0.1f);
    // A letter arriving ("LetterCome", 8870 Hz) and the soft ring of a letter waiting for a click
    // ("LetterNeedClick", 8970 Hz, 1 s of whole periods so that its loop joins).
    ok &= write(folder / "letter_come.ogg", tone(8870.0, 0.5, 0.5), -0.1f);
    ok &= write(folder / "letter_need_click.ogg", tone(8970.0, 1.0, 0.3), -0.1f);
    return ok ? 0 : 1;
}
