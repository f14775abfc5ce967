// Copies a scene object that the scene author made as a template (a menu entry) under another parent,
// the way instantiating a template file builds one: the same tree of names, transforms, tags, layers
// and active flags, and every registered field of every component. The copy goes through the
// registry's field table (the writers of the tree dump and the readers of scene files), so a component
// type copies exactly what its scene file entries can say, and nothing else: run-time listeners stay
// behind. Object references in the copied fields resolve against the loaded scene, so they point where
// the source's point, including into the source itself.
#pragma once

namespace engine {
class SceneObject;
}

namespace sparkroll {

/// Builds the copy as the last child of `parent` and runs its creation hooks when it is active there;
/// main thread, never while the scene is being built.
engine::SceneObject* CopyObject(const engine::SceneObject& source, engine::SceneObject& parent);

}  // namespace sparkroll
