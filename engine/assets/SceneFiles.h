#pragma once
// Scene files as World scenes: every assets/scenes/NAME.json becomes a scene called NAME, so
// world.loadScene("NAME") builds it from the file (read at each load, so edits show up).

namespace engine {

class AssetLibrary;
class World;

/// Registers the scene files of `library`'s folder with `world`; returns how many there are.
int registerSceneFiles(World& world, AssetLibrary& library);
/// The same with the AssetLibrary among the world's subsystems; logs an error and returns 0
/// when there is none.
int registerSceneFiles(World& world);

}  // namespace engine
