#pragma once

namespace Engine {

class ComponentRegistry;

// Animator, ParticleEmitter, AudioSource, Camera and CameraRig, with their scene-file fields.
void RegisterServiceComponents(ComponentRegistry& registry);

}  // namespace Engine
