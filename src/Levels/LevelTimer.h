#pragma once
// The clock of the running level. A stand-in until the level clock arrives: it never runs out.
class LevelTimer
{
};
