#pragma once
// Running pieces of the statistics sheet under one name, owned by the group.
#include "Levels/ISpyProcess.h"

#include <memory>
#include <string>
#include <vector>

class StatProcessGroup
{
public:
    explicit StatProcessGroup(std::string groupName = std::string()) : name(std::move(groupName)) {}

    void add(std::unique_ptr<ISpyProcess> process) { processes.push_back(std::move(process)); }
    // Updates every piece; finished ones are deleted.
    void update(float dt);
    void draw();
    void showAtOnce();
    void clear() { processes.clear(); }

    const std::string& getName() const { return name; }
    const std::vector<std::unique_ptr<ISpyProcess>>& getProcesses() const { return processes; }

private:
    std::string name;
    std::vector<std::unique_ptr<ISpyProcess>> processes;
};
