#pragma once
// The level bot: plays one level of the gameplay scene the way a player does, with the driving
// axes ("Vertical", "Horizontal") and presses of the HUD's buttons only, and says whether it was
// won. It starts from what the menu leaves in the store when a level is picked (the level, its
// unlock, day light, sunny weather), closes each hint as it comes, and then works through the
// level's checkpoints as the level table lists them:
//
//   a pick-up checkpoint   backs the tractor onto the trailer or implement that waits there
//   a marker checkpoint    tows the trailer along a route planned round the scene's buildings,
//                          trees, parked machines and water, slowly enough to keep the load,
//                          and stops with the trailer in the marker
//   a field checkpoint     switches the machine on and works the first field back and forth at
//                          the machine's working width, then goes back for any tile it missed;
//                          a machine with an AI driver (the harvester) is driven onto the field
//                          and handed to the driver with the AI button, and the bot works only
//                          the tiles the driver's path leaves
//
// A tank that runs low on the way is filled at the nearest gas station first, as a player would.
//
// A level is won when the complete panel shows, the cash grew by the level's reward and the next
// level was unlocked (up to the last level there is). What it sees of the world it reads as a
// player's eyes would (where things are, which tiles are worked); it never writes game state.

#include "app/bot/PurePursuit.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
}  // namespace engine
class GameManager;
class NavGrid;
class CreateField;
class MainTile;

namespace furrow {

class Session;

class LevelBot {
 public:
  struct Result {
    int level = 0;
    bool won = false;
    /// Seconds of game time from the OK of the description panel to the end.
    double seconds = 0;
    /// The level's time limit, seconds.
    int limit = 0;
    /// Cash gained.
    int reward = 0;
    std::string reason;
  };

  LevelBot(Session& session, int level);
  LevelBot(const LevelBot&) = delete;
  LevelBot& operator=(const LevelBot&) = delete;
  ~LevelBot();

  Result play();
  /// One line: "level 1: won in 94.6 s of 420, reward 100, level 2 unlocked" or "level 2:
  /// failed after 14.0 s of 240, reward 0: the vehicle went into the water".
  static std::string describe(const Result& result);

 private:
  struct Drive;
  enum class Outcome { Done, LevelOver, Stuck, TimedOut, LowFuel };

  // The run.
  void prepareStore();
  bool loadLevel(std::string& problem);
  void step();
  bool levelOver() const;
  bool pressButton(engine::Object* button);
  void closeHints();
  std::string failureReason() const;

  // What the bot sees.
  GameManager& manager() const;
  engine::Object* driven() const;
  glm::vec2 flat(engine::Object& object) const;
  glm::vec2 heading(engine::Object& object) const;
  glm::vec2 rearAxle() const;
  float speed() const;
  /// The unhitched trailer or implement nearest to `near`, or null.
  engine::Object* implementNear(glm::vec2 near) const;
  engine::Object* hitched() const;
  NavGrid obstacles(float clearance, const engine::Object* ignore) const;

  // Driving.
  Outcome follow(const std::vector<glm::vec2>& path, const Drive& drive, const std::function<bool()>& done);
  void stop();
  void hold(float vertical, float horizontal);

  // The checkpoints.
  Outcome hitch(engine::Object& implement);
  Outcome haul();
  Outcome workField();
  /// Crosses each tile of `field` that `worked` says is still to do, until the checkpoint passes,
  /// with a machine that works `width` metres at a time.
  Outcome sweepMissed(const CreateField& field, glm::vec2 lo, glm::vec2 hi, bool alongZ, float width,
                      float headland, bool (*worked)(const MainTile&), const Drive& work, int checkpoint);
  Outcome clearCheckpoint(int checkpoint);
  /// Reverses away from whatever stopped the vehicle, further after each of `tries`.
  void backOff(int tries);
  /// The gas station's zone nearest the vehicle, or null when the scene has none.
  engine::Object* nearestStation() const;
  /// Metres of route to the nearest gas station, or -1 when there is none to reach.
  float wayToStation() const;
  /// Time to turn off for the pumps: `legSeconds` more driving and then `way` metres to them
  /// may take the rest of the tank, while the way alone still fits.
  bool fuelLow(float legSeconds, float way) const;
  /// The room a route leaves either side of the vehicle's middle.
  float clearance() const;
  /// Drives (towing whatever is hitched) into the nearest station and presses REFUEL.
  Outcome refuel();

  Session& session_;
  int level_;
  PurePursuit::Geometry geometry_;
  float rearAxleZ_ = 0;
  double startTime_ = 0;
  /// The gas stations' zones.
  std::vector<engine::Ref<engine::Object>> stations_;
  /// The checkpoint (GameManager::incr) whose cover pattern the bot has started.
  int patternStarted_ = -1;
  /// The AI driver has had the field once this level.
  bool aiHandedOver_ = false;
  /// The machine the bot last switched on.
  engine::Ref<engine::Object> switchedOn_;
};

}  // namespace furrow
