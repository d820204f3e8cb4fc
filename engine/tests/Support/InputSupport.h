#pragma once
// A screen that writes down the input it is given, for the input and application tests.
#include "Core/Screens/ScreenImpl.h"

#include <string>
#include <vector>

class RecordingScreen : public Core::ScreenImpl
{
public:
    std::vector<std::string> calls;

    void MouseMove(const IPoint& p) override { calls.push_back("move " + point(p)); }
    void MouseDown(const IPoint& p) override { calls.push_back("down " + point(p)); }
    void MouseUp(const IPoint& p) override { calls.push_back("up " + point(p)); }
    void MouseDoubleClick(const IPoint& p) override { calls.push_back("double " + point(p)); }
    void MouseWheel(int steps) override { calls.push_back("wheel " + std::to_string(steps)); }
    void KeyPress(int code) override { calls.push_back("key " + std::to_string(code)); }
    // Leaves the queue to the test: nothing is delivered.
    void ProcessMessages() override {}

    // The calls other than mouse moves.
    std::vector<std::string> withoutMoves() const
    {
        std::vector<std::string> result;
        for (const std::string& call : calls)
            if (call.rfind("move", 0) != 0)
                result.push_back(call);
        return result;
    }

private:
    static std::string point(const IPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
};
