#pragma once
// What a playing animation does when its next step would leave the playing range, by its playback
// flags (1 backward, 2 ping-pong, 4 loop). Frame animations and streaming animations share the rule:
// without loop a forward animation stops on its last frame and a backward one on its first;
// ping-pong without loop turns once and stops at the far end; with loop, plain animations wrap and
// ping-pong ones turn at both ends forever.
enum class RangeEnd
{
    Inside,      // the step stays in the range
    Stop,        // playing ends on the frame shown
    StopAtFirst, // playing ends on the first frame of the range
    TurnRound,   // the direction flips (and the animation reports a turn)
    Wrap         // the step wraps to the other end (and the animation reports a turn)
};

inline RangeEnd playbackRangeEnd(unsigned flags, int next, int first, int last)
{
    if (next > last)
    {
        switch (flags)
        {
        case 0:
        case 3: return RangeEnd::Stop;
        case 2:
        case 6:
        case 7: return RangeEnd::TurnRound;
        case 4: return RangeEnd::Wrap;
        default: return RangeEnd::Inside;
        }
    }
    if (next < first)
    {
        switch (flags)
        {
        case 1:
        case 2: return RangeEnd::StopAtFirst;
        case 3:
        case 6:
        case 7: return RangeEnd::TurnRound;
        case 5: return RangeEnd::Wrap;
        default: return RangeEnd::Inside;
        }
    }
    return RangeEnd::Inside;
}
