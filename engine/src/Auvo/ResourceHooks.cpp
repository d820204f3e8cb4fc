/*
 * Installs callbacks in the resource manager that pass sample descriptions and group names on to
 * the given sound manager.
 */
#include "Auvo/ResourceHooks.h"

#include "Auvo/Manager.h"
#include "Core/Resources/ResourceManagerImpl.h"

namespace Auvo {

void connectResourceHooks(Manager& manager)
{
    Core::SoundHooks hooks;
    // The callbacks keep a reference to manager, so it must live as long as they can be called.
    hooks.addSample = [&manager](const Core::SoundSampleDescription& s) {
        manager.AddSample(s.id, s.path, s.mode, s.mix, s.volumeFactor, s.group, s.volumeMode, s.pan, s.pausable);
    };
    hooks.uploadGroup = [&manager](const std::string& group) { manager.UploadGroup(group); };
    hooks.releaseGroup = [&manager](const std::string& group) { manager.ReleaseGroup(group); };
    Core::ResourceManagerImpl::instance().setSoundHooks(std::move(hooks));
}

} // namespace Auvo
