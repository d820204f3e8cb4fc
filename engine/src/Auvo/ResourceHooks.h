#pragma once
// Connects the resource manager to the sound manager: described samples are added to it, and the
// sound groups are uploaded and released with the resource groups.
namespace Auvo {

class Manager;

void connectResourceHooks(Manager& manager);

} // namespace Auvo
