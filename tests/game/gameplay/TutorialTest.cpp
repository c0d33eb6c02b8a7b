// The first-time guide and its hints: which start runs the guide, its stages one after another,
// the hints once a scene, and the scene events that raise them.

#include "game/gameplay/TutorialSystem.h"

#include "tests/game/fields/FieldsFixture.h"

#include "engine/ui/Button.h"
#include "game/machines/FixedAttach.h"
#include "game/machines/TractorController.h"

#include <functional>
#include <string>

namespace {

class Tutorial : public fieldstest::FieldsTest {
 protected:
  Tutorial() {
    tutorial = &world.createObject("TutorialSystem").addComponent<TutorialSystem>();
    // Thirteen texts, each naming its own index, so a note's wording tells which entry was shown.
    for (int i = 0; i <= 12; ++i) tutorial->AllText.push_back("text " + std::to_string(i));
  }

  /// A start that finds the record, as every start after the first does.
  void beginSeen() {
    // The record has to be there before the level begins, since it is the start that looks for it.
    settings.setString("TutorialSystem", "1");
    beginLevel();
  }
  void beginLevel() { begin({levelOf({checkpoint({0, 0, 30}, true)}, 120, 10)}); }

  static engine::Object& actionButton() { return Notification::panel()->transform().find("Frame/Buttons/Action")->object(); }
  // This reads the button's own flag and not its parents', so it says nothing about whether the
  // note is open.
  static bool actionShown() { return actionButton().activeSelf(); }
  // Clicking answers the guide. The note is then closed as well, so that the next check for an
  // empty note() cannot find the old text.
  void pressAction() {
    actionButton().getComponent<engine::Button>()->click();
    closeNote();
  }

  TutorialSystem* tutorial = nullptr;
};

TEST_F(Tutorial, TheFirstStartRunsTheGuideThroughEveryStage) {
  beginLevel();
  EXPECT_EQ(settings.getString("TutorialSystem"), "1") << "written by the start that runs the guide";
  struct Stage {
    double wait;
    int entry;
    bool action;
  };
  // Stages 1 to 4 wait for the player's OK; stage 5 ends the guide.
  const Stage stages[] = {{1, 0, true}, {2, 1, true}, {5, 2, true}, {3, 3, true}, {1, 4, false}};
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.entry);
    // Stopping one quarter-second frame short pins the wait from both sides. For the third row
    // nothing shows after 4.75 s, and the next frame brings "text 2".
    seconds(s.wait - 0.25);
    EXPECT_EQ(note(), "") << "not before its wait";
    frame();
    EXPECT_EQ(note(), "text " + std::to_string(s.entry));
    EXPECT_EQ(actionShown(), s.action);
    if (s.action) pressAction();
  }
  EXPECT_EQ(tutorial->Stage, 5);
  // The last note has no action, so the loop left it open. It must be closed before the ten quiet
  // seconds can prove that nothing follows.
  closeNote();
  seconds(10);
  EXPECT_EQ(note(), "");
}

TEST_F(Tutorial, LaterStartsShowNoGuide) {
  beginSeen();
  // Longer than the whole guide, whose waits add up to 1 + 2 + 5 + 3 + 1 = 12 s.
  seconds(15);
  EXPECT_EQ(note(), "");
  EXPECT_TRUE(settings.hasKey("TutorialSystem"));
}

TEST_F(Tutorial, EachHintShowsItsTextTheFirstTimeItIsRaisedInAScene) {
  beginSeen();
  struct Case {
    int hint;
    std::string text;
  };
  // Hints 1, 3, 4 and 5 show the text four entries further on, so hint 3 gives "text 7". Hints 0
  // and 6 show nothing.
  for (const Case& c : {Case{0, ""}, Case{6, ""}, Case{1, "text 5"}, Case{3, "text 7"}, Case{4, "text 8"},
                        Case{5, "text 9"}}) {
    SCOPED_TRACE(c.hint);
    tutorial->Hint(c.hint);
    EXPECT_EQ(note(), c.text);
    if (!c.text.empty()) {
      EXPECT_FALSE(actionShown()) << "a plain note";
    }
    closeNote();
    tutorial->Hint(c.hint);
    EXPECT_EQ(note(), "") << "once a scene";
  }
  // Hint(1) has been used up by the loop, yet the direct call still shows its text: the
  // once-a-scene rule belongs to Hint() and not to Attachment().
  tutorial->Attachment(1);
  EXPECT_EQ(note(), "text 5") << "the hint itself shows whenever it is asked for";
}

TEST_F(Tutorial, TheHitchHintIsFollowedByTheGuidesNoteInsteadOfCoveredByIt) {
  beginLevel();
  seconds(1);
  ASSERT_EQ(note(), "text 0");
  pressAction();  // stage 2 is on its way
  tutorial->Attachment(2);
  EXPECT_EQ(note(), "text 6");
  // Stage 2's own wait of 2 s runs out within this time, so its note would have replaced the hint
  // by now. The follow-up arrives on the next frame, 5 s after the hint.
  seconds(4.75);
  EXPECT_EQ(note(), "text 6") << "stage 2's note does not cover the hint";
  frame();
  EXPECT_EQ(note(), "text 11");
  EXPECT_FALSE(actionShown()) << "the guide ends there";
  EXPECT_EQ(tutorial->Stage, 7);
}

TEST_F(Tutorial, TheScenesEventsRaiseTheirHints) {
  gm->taskButton = &world.createObject("Task").addComponent<engine::Button>();
  beginSeen();
  struct Case {
    const char* what;
    std::function<void()> happen;
    std::string text;
  };
  // All the events share one scene, where a hint shows once, so each row raises a different one.
  const Case cases[] = {
      {"the task button shown",
       [&] {
         auto& machine = player().game_Object().addComponent<TractorController>();
         machine.taskCheckDelegate.set(machine, [] { return true; });
         gm->checktaskStatus();
       },
       "text 7"},
      {"a hitch", [&] { gm->OnAttachment(); }, "text 6"},
      {"a piece lost", [&] { gm->MaterialCounter(); }, "text 9"},
      {"a field tile worked", [&] { tile(makeField(3), 0).Ploughing(); }, "text 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closing first keeps the text of the row before from being taken for this one's.
    closeNote();
    c.happen();
    EXPECT_EQ(note(), c.text);
  }
}

TEST_F(Tutorial, ComingNearAnUnhitchedImplementWithNothingHitchedRaisesTheHitchingHint) {
  // With the record present the guide stays silent, so a note can only come from the hint.
  beginSeen();
  auto& machine = player().game_Object().addComponent<TractorController>();
  engine::Object& seeder = world.createObject("Seeder");
  auto& implement = seeder.addComponent<FixedAttach>();
  struct Case {
    const char* what;
    float distance;
    bool attached, somethingHitched;
    std::string text;
  };
  // The order of the rows matters. The hint shows once a scene, so every row that must stay silent
  // for another reason comes before the one that raises it, and the repeat comes last.
  const Case cases[] = {
      {"near, but the level's description still shows", 7, false, false, ""},
      {"further than 8", 8.5f, false, false, ""},
      {"near, but hitched to another machine", 7, true, false, ""},
      {"near, but the tractor tows something", 7, false, true, ""},
      {"near, nothing hitched", 7, false, false, "text 5"},
      {"near once more: shown once a scene", 3, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeNote();
    seeder.transform().setPosition({0, 0, c.distance});
    implement.isAttached = c.attached;
    // Cleared for each row, because a handler set by an earlier one would still count as something
    // hitched.
    machine.deattaching.clear();
    if (c.somethingHitched) machine.deattaching.set(machine, [] {});
    // Comparing addresses singles out the first row, the only one that runs with isGamePlay false.
    gm->isGamePlay = &c != &cases[0];
    seconds(1);
    EXPECT_EQ(note(), c.text);
  }
}

}  // namespace
