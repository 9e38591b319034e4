// The desktop host services against a temporary data folder: analytics lines, local leaderboards, URL opening,
// pictures, vibration, notices and the leaderboard overlay, each reached through the game's own handles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/MessageBox.h"
#include "engine/text/Label.h"
#include "game/platform/GameCenterPlatform.h"
#include "host/HostOptions.h"
#include "host/toolkit/AnalyticsLog.h"
#include "host/toolkit/DesktopToolkit.h"
#include "host/toolkit/LeaderboardOverlay.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/play/GameLayer.h"
#include "host/toolkit/LocalLeaderboard.h"
#include "host/toolkit/HostTexts.h"
#include "support/LanguageTables.h"
#include "host/toolkit/PictureFolder.h"
#include "host/toolkit/UrlOpener.h"
#include "ToolkitFixture.h"
#include "support/PermissionsApply.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Calls enter through the handles the game itself uses (the platform facade, the game centre
// service, GameData), and the tests then look where the effect lands: files in the data folder,
// command lines in spawned_, the fake controller, or nodes under the overlay root. Each test
// starts with a fresh folder and toolkit; startToolkit swaps the toolkit but keeps the folder,
// which is how a restart is played through. Tests about damaged or shared files build a
// LocalLeaderboard directly on a path instead. Overlay changes that follow a tap or a timer are
// checked after step() has let frames pass.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  // A file that cannot be opened simply yields no lines, so callers check the count before they
  // index into the result.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A null node or one that is no label gives an empty string, because dynamic_cast passes null
// through. A missing text then fails the caller's comparison instead of crashing the test.
std::string labelText(eng::Node* node) {
  auto* label = dynamic_cast<eng::Label*>(node);
  return label ? label->getString() : "";
}

class HostServicesTest : public ToolkitFixture {
 protected:
  static GameCenterPlatform& service() { return *GameCenterPlatform::getInstance(); }
  // Leaderboard identifiers are asked of the game and not spelled out here.
  // GameDataSubmitsTheModesBestToItsOwnBoard ties index 1 to the survival mode, and
  // TheGameOnScreenNamesItsRowsOnTheLocalBoard ties index 0 to the classic one.
  static std::string board(int mode) { return GameCenterPlatform::getLeaderboardIdentifier(mode); }
};

TEST_F(HostServicesTest, EveryAnalyticsEventIsOneValidJsonLine) {
  facade().doEventByName("game_classic");
  // The quotes and the line break in the name must be escaped in the file. Written raw, the break
  // would split this event in two and the count of four lines below would be wrong.
  facade().doEventVaule("lines \"cleared\"\nat once", 3);
  facade().doEventPageStart("HomeLayer");
  facade().doEventPageEnd("Home\xff\xfeLayer");  // not UTF-8
  const std::vector<std::string> lines = fileLines(dataDir() / "events.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  std::vector<std::string> kinds;
  for (const std::string& line : lines) {
    // The last argument turns exceptions off: a bad line comes back as a discarded value, so the
    // assertion can print the line itself.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << line;
    EXPECT_TRUE(event["time"].is_string());
    kinds.push_back(event["kind"].get<std::string>());
  }
  EXPECT_THAT(kinds, ElementsAre("event", "value", "page_start", "page_end"));
  const nlohmann::json value = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(value["name"], "lines \"cleared\"\nat once");
  EXPECT_EQ(value["value"], 3);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "game_classic");
}

TEST_F(HostServicesTest, TheAnalyticsLogIsRotatedAtOneMebibyteKeepingOneOldFile) {
  const std::filesystem::path log = toolkit().analytics().file();
  EXPECT_EQ(log, dataDir() / "events.jsonl") << "an explicit data folder keeps the log inside it";
  { std::ofstream(log) << std::string(host::toolkit::AnalyticsLog::kRotateBytes - 10, 'x') << '\n'; }
  { std::ofstream(log.string() + ".1") << "the oldest\n"; }
  // The log now holds kRotateBytes - 10 characters and a newline, which leaves 9 bytes up to the
  // limit. The JSON line for this event is longer than that, so the full log has to move to ".1"
  // before the event is written.
  facade().doEventByName("after_rotation");
  // The size is exactly that of the full log, so the earlier ".1" with "the oldest" was replaced
  // and not appended to, and the new event did not slip into the old file.
  EXPECT_EQ(std::filesystem::file_size(log.string() + ".1"), host::toolkit::AnalyticsLog::kRotateBytes - 9);
  const std::vector<std::string> lines = fileLines(log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "after_rotation");
  facade().doEventByName("second");
  EXPECT_EQ(fileLines(log).size(), 2u) << "a small log is appended to";
}

TEST_F(HostServicesTest, TheLeaderboardKeepsTheBestTwentyPerModeAcrossARestart) {
  EXPECT_TRUE(service().isConnected());
  // The scores run from 10 to 250 in steps of 10, submitted worst first. Keeping the best twenty
  // leaves 250 down to 250 - 19 * 10 = 60, so the five lowest have to make way for later ones.
  for (int score = 1; score <= 25; ++score) service().submitScore(board(0), score * 10);
  service().submitScore(board(2), 77);
  startToolkit(host::toolkit::AdSetting::kNoFill);  // a new run of the host reads the file again

  const auto& classic = toolkit().leaderboard().top(board(0));
  ASSERT_EQ(classic.size(), 20u);
  EXPECT_EQ(classic.front().score, 250);
  EXPECT_EQ(classic.back().score, 60);
  EXPECT_EQ(classic.front().date.size(), 10u) << "YYYY-MM-DD";
  EXPECT_THAT(toolkit().leaderboard().top(board(2)).size(), 1u);
  EXPECT_THAT(toolkit().leaderboard().top(board(1)), IsEmpty());
  EXPECT_EQ(service().getTopScore(board(0)), "250");
  EXPECT_EQ(service().getTopScore(board(1)), "");
}

TEST_F(HostServicesTest, GameDataSubmitsTheModesBestToItsOwnBoard) {
  GameData& data = *GameData::getInstance();
  data.setGameMode(GAMEMODE_SURVIVAL);
  data.setBestScoreSurvivalNum(4321);
  // The board receives the stored best of the current mode: 4321 arrives although the argument is
  // 0.
  data.submitScore(0);
  EXPECT_EQ(toolkit().leaderboard().topScoreText(board(1)), "4321");
  EXPECT_EQ(toolkit().leaderboard().topScoreText(board(0)), "");
}

TEST_F(HostServicesTest, AnUnreadableLeaderboardFileIsMovedAsideAndPlayGoesOn) {
  const std::filesystem::path file = dataDir() / "leaderboards.json";
  { std::ofstream(file) << "{ not json"; }
  host::toolkit::LocalLeaderboard scores(file);
  EXPECT_THAT(scores.leaderboards(), IsEmpty());
  bool movedAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
    // The part of the name after the prefix is not fixed, so the folder is searched for the
    // prefix; rfind from position 0 matches only at the start of the name.
    if (entry.path().filename().string().rfind("leaderboards.json.corrupt-", 0) == 0) movedAside = true;
  }
  EXPECT_TRUE(movedAside) << "the old file is kept";
  EXPECT_TRUE(scores.submit("classic", 5));
  // A second object on the same path has nothing in memory, so the 5 it reports must have been
  // read from disk.
  EXPECT_EQ(host::toolkit::LocalLeaderboard(file).topScoreText("classic"), "5");
  // An empty board name and a negative score are refused through the return value. Zero is not
  // tried here.
  EXPECT_FALSE(scores.submit("", 5));
  EXPECT_FALSE(scores.submit("classic", -1));
}

// A game continued after its video submits at both game overs; the board keeps that game once, at its best,
// also when the file is merged with another copy's rows.
TEST_F(HostServicesTest, AContinuedGameKeepsOneRowOnTheLocalBoard) {
  const std::filesystem::path file = dataDir() / "leaderboards.json";
  // The second constructor argument supplies the date for new rows. A fixed one keeps the test
  // independent of the day it runs on.
  host::toolkit::LocalLeaderboard scores(file, [] { return std::string("2027-01-05"); });
  EXPECT_TRUE(scores.submit("classic", 300, "game-1"));
  // The third argument names the game a row belongs to. The 450 replaces this game's 300, which is
  // why five submissions leave four rows.
  EXPECT_TRUE(scores.submit("classic", 450, "game-1"));
  EXPECT_TRUE(scores.submit("classic", 200, "game-2"));
  EXPECT_TRUE(scores.submit("classic", 200));
  EXPECT_TRUE(scores.submit("classic", 200));
  auto scoresOf = [](const std::vector<host::toolkit::LeaderboardEntry>& rows) {
    std::vector<int> list;
    for (const auto& row : rows) list.push_back(row.score);
    return list;
  };
  EXPECT_EQ(scoresOf(scores.top("classic")), (std::vector<int>{450, 200, 200, 200})) << "rows without a game stay apart";
  host::toolkit::LocalLeaderboard other(file, [] { return std::string("2027-01-05"); });
  EXPECT_TRUE(other.submit("classic", 100, "game-3"));
  // This object has not read the file since the other one added 100. Its write must therefore
  // raise game-1 from 450 to 460 and still keep the row of game-3 that it learns of only from the
  // file.
  EXPECT_TRUE(scores.submit("classic", 460, "game-1"));
  EXPECT_EQ(scoresOf(host::toolkit::LocalLeaderboard(file).top("classic")), (std::vector<int>{460, 200, 200, 200, 100}));
}

// Both game overs of one game screen submit under that screen's game; the next screen is another game.
TEST_F(HostServicesTest, TheGameOnScreenNamesItsRowsOnTheLocalBoard) {
  // The layer added below needs a scene to hang in, so an empty one is started if none is running.
  if (!eng::Director::shared().getRunningScene()) eng::Director::shared().runWithScene(eng::Scene::create());
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  ASSERT_NE(scene, nullptr);
  GameData& data = *GameData::getInstance();
  data.setGameMode(GAMEMODE_CLASSIC);
  for (int best : {300, 450}) {
    // The first round runs without a game screen, so its 300 and 310 stay separate rows. The
    // second round adds one, so 450 and 460 count as the same game and only 460 remains: three
    // rows from four submissions.
    if (best == 450) {
      GameLayer* screen = GameLayer::createBare();
      screen->setName("GameLayer");
      scene->addChild(screen);
    }
    for (int gameOver : {0, 1}) {
      data.setBestScoreClassicNum(best + 10 * gameOver);
      data.submitScore(0);
    }
  }
  std::vector<int> rows;
  for (const auto& row : toolkit().leaderboard().top(board(0))) rows.push_back(row.score);
  EXPECT_EQ(rows, (std::vector<int>{460, 310, 300})) << "no game screen: no game to keep together";
  // The layer goes again so that no game screen stays behind in the running scene.
  scene->removeChildByName("GameLayer");
}

// What may sit in the data folder under the file's name: none may block, stall or end the start-up.
TEST_F(HostServicesTest, ALeaderboardThatIsNoFileIsMovedAsideWithoutBlockingOrThrowing) {
  struct Case {
    const char* name;
    // Puts the obstacle at the path where the leaderboard file is expected; the parent folder
    // exists by then.
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a folder", [](const auto& f) { std::filesystem::create_directories(f / "inside"); }},
      {"a FIFO", [](const auto& f) { mkfifo(f.c_str(), 0600); }},
      {"an oversized file",
       [](const auto& f) {
         { std::ofstream(f) << "{"; }
         // 64u << 20 is 67108864 bytes, or 64 MiB. The inner braces close the stream first, so its
         // "{" is already written when the file is stretched.
         std::filesystem::resize_file(f, 64u << 20);  // sparse: costs no disk
       }},
      {"an unreadable file",
       [](const auto& f) {
         // The content is deliberately valid: if it were read in spite of its permissions, the
         // score 9 would appear and the check for empty leaderboards would fail. The temporary
         // stream closes at the end of the statement, before the permissions are taken away.
         std::ofstream(f) << R"({"version":1,"leaderboards":{"classic":[{"score":9}]}})";
         std::filesystem::permissions(f, std::filesystem::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a folder of its own, so the count of files moved aside further down concerns
    // this case alone.
    const std::filesystem::path folder = dataDir() / c.name;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "leaderboards.json";
    c.make(file);
    {
      // Declared before the leaderboard, this object is destroyed after it, so it covers both the
      // opening and the submit. The reading below happens once it is gone.
      eng::test::PermissionsApply permissions;
      host::toolkit::LocalLeaderboard scores(file);
      EXPECT_THAT(scores.leaderboards(), IsEmpty());
      EXPECT_TRUE(scores.submit("classic", 5));
    }
    EXPECT_EQ(host::toolkit::LocalLeaderboard(file).topScoreText("classic"), "5");
    size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // The comparison counts as 0 or 1, so the sum is the number of entries that were moved
      // aside.
      aside += entry.path().filename().string().rfind("leaderboards.json.corrupt-", 0) == 0;
    }
    EXPECT_EQ(aside, 1u) << "moved aside, never deleted";
  }
}

TEST_F(HostServicesTest, BadEntriesInAReadableFileAreDroppedOneByOne) {
  const std::filesystem::path file = dataDir() / "leaderboards.json";
  {
    // Of the five entries in "b" only the 9 and the 3 survive: "x" is not a number, -4 is negative
    // and 7 is not an object. A missing date does not cost the 3 its place. "c" holds a number
    // where a list belongs and ends up empty without harming "b".
    std::ofstream(file) << R"({"version":1,"leaderboards":{"b":[{"score":9,"date":"2024-01-02"},
      {"score":"x"},{"score":-4},7,{"score":3}], "c": 5}})";
  }
  host::toolkit::LocalLeaderboard scores(file);
  ASSERT_EQ(scores.top("b").size(), 2u);
  EXPECT_EQ(scores.top("b")[0].date, "2024-01-02");
  EXPECT_EQ(scores.top("b")[1].score, 3);
  EXPECT_THAT(scores.top("c"), IsEmpty());
}

TEST_F(HostServicesTest, OnlyHttpsLinksAreOpenedAndNothingElseIsStarted) {
  // Besides other schemes, the list holds links with no host, a space inside the host, a line
  // break followed by what looks like an option, and a leading dash, which a command line could
  // take for an option.
  const char* refused[] = {"http://example.org/", "file:///etc/passwd", "javascript:alert(1)", "", "https://",
                           "https:///path", "https://exa mple.org/", "https://example.org/\n--help",
                           "-https://example.org/", "mailto:someone@example.org", "ftp://example.org/"};
  for (const char* url : refused) {
    facade().openWebUrl(url);
    facade().doOpenStoreUrl(url);
    EXPECT_FALSE(host::toolkit::UrlOpener::isOpenableUrl(url)) << url;
  }
  // One check after the loop is enough, because spawned_ collects across both entry points and all
  // the links tried.
  EXPECT_THAT(spawned_, IsEmpty());

  // The link reaches the spawner as one argument of its own, with &, $ and the brackets untouched.
  // No shell gets to split it or expand $(id).
  facade().openWebUrl("https://blockgrid.games/help?x=1&y=$(id)");
  // The scheme is recognised in capitals too, and the link is handed on as written, not
  // normalised.
  facade().doOpenStoreUrl("HTTPS://store.blockgrid.games/app");
  EXPECT_THAT(spawned_, ElementsAre(ElementsAre("xdg-open", "https://blockgrid.games/help?x=1&y=$(id)"),
                                    ElementsAre("xdg-open", "HTTPS://store.blockgrid.games/app")));
  EXPECT_TRUE(host::toolkit::UrlOpener::isOpenableUrl(host::toolkit::defaultStoreUrl())) << "the build's setting";
}

TEST_F(HostServicesTest, PlaceholderLinksAreNeverOpened) {
  // These vary the spelling around reserved names: capitals with a trailing dot, a user name and
  // port around the host, a reserved last label such as .test or .invalid, and single-word hosts.
  // The check has to isolate and normalise the host before it compares.
  const char* placeholders[] = {"https://store.example.org/blockgrid", "https://promo.blockgrid.invalid/app",
                                "https://EXAMPLE.com./x", "https://user@www.example.net:8443/", "https://a.test/",
                                "https://example/", "https://localhost/"};
  for (const char* url : placeholders) {
    EXPECT_TRUE(host::toolkit::UrlOpener::isPlaceholderUrl(url)) << url;
    facade().openWebUrl(url);
    facade().doOpenStoreUrl(url);
    facade().doOpenStoreUrlForLarkspin(url);
  }
  EXPECT_THAT(spawned_, IsEmpty());
  // Near misses that a plain text search would catch wrongly: counterexample.org ends in the
  // reserved letters but not at a dot, two links carry the reserved name only in front of a real
  // domain, and the last has "test" in its path.
  for (const char* url : {"https://counterexample.org/", "https://example.org.blockgrid.games/",
                          "https://invalid.blockgrid.games/", "https://store.blockgrid.games/test"}) {
    EXPECT_FALSE(host::toolkit::UrlOpener::isPlaceholderUrl(url)) << url;
  }
}

// The rating dialog's four or five stars end in doRate.
TEST_F(HostServicesTest, RatingWithThePlaceholderStoreThanksThePlayerAndOpensNothing) {
  startToolkit(host::toolkit::AdSetting::kNoFill, "https://store.example.org/blockgrid");  // as the build ships
  facade().doRate();
  EXPECT_THAT(spawned_, IsEmpty());
  eng::Node* toast = overlay("toast");
  ASSERT_NE(toast, nullptr) << "the player is thanked instead";
  EXPECT_EQ(labelText(toast->getChildByName("text")), host::toolkit::hostText("host_rating_thanks"));
  EXPECT_GT(toast->getPositionY(), 640.0f) << "up above the home and result screens' buttons";
  // The toast is taken away by hand, as no time passes here to end it. Otherwise the lookup by
  // name in the loop could find this one instead of the next.
  toast->removeFromParent();
  for (const char* code : {"en", "ru"}) {
    // The language changes before doRate is called, so the toast and the hostText calls it is
    // compared with use the same table.
    eng::test::useLanguage(code);
    facade().doRate();
    const std::string thanks = labelText(overlay("toast")->getChildByName("text"));
    EXPECT_EQ(thanks, host::toolkit::hostText("host_rating_thanks")) << code;
    EXPECT_NE(thanks, host::toolkit::hostText("thanks_for_feedback")) << "a rating is no feedback";
    // A text that starts with "host_" would be the bare key. The equality check above cannot
    // notice that, because both of its sides come from the same lookup.
    EXPECT_NE(thanks.rfind("host_", 0), 0u) << "the text is in the table";
    overlay("toast")->removeFromParent();
  }
  eng::test::forgetLanguage();
}

TEST_F(HostServicesTest, RatingWithARealStoreSettingOpensItsPage) {
  startToolkit(host::toolkit::AdSetting::kNoFill, "https://store.blockgrid.games/app/blockgrid");
  facade().doRate();
  EXPECT_THAT(spawned_, ElementsAre(ElementsAre("xdg-open", "https://store.blockgrid.games/app/blockgrid")));
  EXPECT_EQ(overlay("toast"), nullptr);
}

TEST_F(HostServicesTest, CopyToPhotoStoresACopyAndNeverOverwrites) {
  const std::filesystem::path pictures = dataDir() / "Pictures";
  // The folder named here does not exist yet, so the first copy also has to create it. It lies
  // inside the data folder and is removed along with it.
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  const std::filesystem::path shot = dataDir() / "shot.png";
  { std::ofstream(shot) << "png bytes"; }

  EXPECT_TRUE(facade().doCopyPictureToPhoto(shot.string(), "blockgrid.png"));
  EXPECT_TRUE(facade().doCopyPictureToPhoto(shot.string(), "blockgrid.png"));
  EXPECT_TRUE(std::filesystem::exists(pictures / "blockgrid.png"));
  EXPECT_TRUE(std::filesystem::exists(pictures / "blockgrid-2.png"));
  std::vector<std::string> inFolder;
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) inFolder.push_back(entry.path().filename());
  // Directory iteration has no fixed order. After sorting, "blockgrid-2.png" comes first because
  // '-' precedes '.' in ASCII.
  std::sort(inFolder.begin(), inFolder.end());
  EXPECT_EQ(inFolder, (std::vector<std::string>{"blockgrid-2.png", "blockgrid.png"})) << "no temporary file left";
  // A name must be one plain file name: separators of either kind, the two dot entries and an
  // empty name are refused.
  for (const char* name : {"../escape.png", "a/b.png", "..", ".", "", "a\\b.png"}) {
    EXPECT_FALSE(facade().doCopyPictureToPhoto(shot.string(), name)) << name;
  }
  // The explicit length of 11 keeps the zero byte and the five characters after it in the string.
  // Built from a plain literal it would end at "x.png", a perfectly good name, and the case would
  // test nothing.
  EXPECT_FALSE(facade().doCopyPictureToPhoto(shot.string(), std::string("x.png\0/../y", 11)));
  EXPECT_FALSE(facade().doCopyPictureToPhoto((dataDir() / "missing.png").string(), "x.png"));
  // This is where "../escape.png" would have landed, one level above the pictures folder.
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "escape.png"));
  unsetenv("XDG_PICTURES_DIR");
}

TEST_F(HostServicesTest, PicturesGoToTheXdgFolderElseTheUserDirsFileElseHomePictures) {
  // Copied into a string at once, because the pointer from getenv may no longer hold the old value
  // after setenv.
  const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  const std::filesystem::path home = dataDir() / "home";
  std::filesystem::create_directories(home / ".config");
  setenv("HOME", home.c_str(), 1);
  // With this variable out of the way the configuration folder is .config under HOME, where the
  // test writes its user-dirs.dirs.
  unsetenv("XDG_CONFIG_HOME");
  setenv("XDG_PICTURES_DIR", "relative/dir", 1);  // not absolute: ignored
  EXPECT_EQ(host::toolkit::picturesDirectory(), home / "Pictures") << "no user-dirs.dirs either";

  // What a desktop writes: the variable lives in the file, not in the environment.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by the desktop\n"
                                                      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  unsetenv("XDG_PICTURES_DIR");
  // The folder comes from the pictures line, past a comment and another variable, with $HOME
  // replaced by the folder set above.
  EXPECT_EQ(host::toolkit::picturesDirectory(), home / "Bilder");
  setenv("XDG_PICTURES_DIR", "/srv/pics", 1);  // exported: it wins
  EXPECT_EQ(host::toolkit::picturesDirectory(), "/srv/pics");
  unsetenv("XDG_PICTURES_DIR");
  setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(HostServicesTest, UserDirsLinesAreReadAsTheFileFormatSays) {
  // The home folder is passed in, so $HOME in the file expands to this path whatever the
  // environment says, and the folder need not exist.
  const std::filesystem::path home = "/home/ana", file = dataDir() / "user-dirs.dirs";
  struct Case {
    const char* text;
    const char* expected;  // empty: no folder named
  };
  // Blanks around the line and a carriage return are ignored, and the last of several assignments
  // wins. $HOME counts only as a whole word, so $HOMEWORK is not expanded. A relative or unquoted
  // value names no folder.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "/home/ana/Fotos"},
      {"  XDG_PICTURES_DIR=\"/data/pictures\"  \r\n", "/data/pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ana/B"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},      // the home folder itself: none
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},  // not $HOME
      {"XDG_PICTURES_DIR=\"relative\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/unquoted\n", ""},
      {"# XDG_PICTURES_DIR=\"$HOME/commented\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Truncating drops the previous case's text, and the temporary stream is closed at the
    // semicolon, so the call below reads the complete new content.
    std::ofstream(file, std::ios::trunc) << c.text;
    EXPECT_EQ(host::toolkit::picturesFolderFromUserDirs(file, home), std::filesystem::path(c.expected)) << c.text;
  }
  EXPECT_EQ(host::toolkit::picturesFolderFromUserDirs(dataDir() / "missing", home), std::filesystem::path());
}

TEST_F(HostServicesTest, VibrationRumblesTheControllerAndShakeFollowsTheSwitch) {
  facade().onVibrate(40);
  // SetUp turned shaking off, so this call must leave no trace: the list below holds a single 13,
  // from the call after the switch. The 40 shows that onVibrate does not depend on the switch.
  facade().doShake(13);  // shaking is off
  facade().setEnableShake(true);
  facade().doShake(13);
  facade().onCancelVibrate();
  EXPECT_THAT(rumble_->rumbles, ElementsAre(40, 13));
  EXPECT_EQ(rumble_->stops, 1);
  EXPECT_THAT(eng::shownMessageBoxes(), IsEmpty()) << "the host has every method the game checks for";
}

TEST_F(HostServicesTest, AlertsAreToastsAndMessageBoxesAreModalOverlays) {
  facade().doAlert("Saved");
  ASSERT_NE(overlay("toast"), nullptr);
  EXPECT_EQ(labelText(overlay("toast")->getChildByName("text")), "Saved");
  step(3.0);
  EXPECT_EQ(overlay("toast"), nullptr) << "a toast goes by itself";

  // The message comes first and the title second, which is why the title label is expected to read
  // "doShake".
  eng::messageBox("function not exist!", "doShake");
  step(kFrame);
  eng::Node* box = overlay("messageBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(labelText(box->getChildByName("box")->getChildByName("title")), "doShake");
  tap(box->getChildByName("box")->getChildByName("okButton"));
  // The box is looked for only after a frame has passed since the tap, so closing need not take
  // effect within the touch itself.
  step(kFrame);
  EXPECT_EQ(overlay("messageBox"), nullptr);
}

TEST_F(HostServicesTest, TheLeaderboardOverlayHasATabPerModeForAnEmptyIdentifier) {
  service().submitScore(board(0), 300);
  service().submitScore(board(0), 500);
  service().submitScore(board(2), 90);
  service().showLeaderboard("");
  auto* shown = dynamic_cast<host::toolkit::LeaderboardOverlay*>(overlay("leaderboards"));
  ASSERT_NE(shown, nullptr);
  // Only two boards have scores, yet there are three tabs: an empty identifier shows every mode,
  // including one never played.
  ASSERT_EQ(shown->getTabs().size(), 3u);
  EXPECT_NE(shown->getChildByName("tab:" + board(1)), nullptr);
  eng::Node* rows = shown->getChildByName("rows");
  ASSERT_EQ(rows->getChildrenCount(), 2u);
  // 500 was submitted after 300 but stands in the first row, so rows are ordered by score and not
  // by time.
  EXPECT_EQ(labelText(rows->getChildByName("row1")->getChildByName("score")), "500");
  EXPECT_EQ(labelText(rows->getChildByName("row2")->getChildByName("rank")), "2.");

  tap(shown->getChildByName("tab:" + board(1)));
  EXPECT_EQ(shown->getSelectedTab(), 1u);
  // The rows are looked up by name again instead of through the earlier pointer, which may no
  // longer be the current list once the tab has changed.
  EXPECT_NE(shown->getChildByName("rows")->getChildByName("empty"), nullptr);
  tap(shown->getChildByName("tab:" + board(2)));
  EXPECT_EQ(labelText(shown->getChildByName("rows")->getChildByName("row1")->getChildByName("score")), "90");

  tap(shown->getChildByName("closeButton"));
  step(kFrame);
  EXPECT_EQ(overlay("leaderboards"), nullptr);
}

TEST_F(HostServicesTest, ANamedLeaderboardOpensAloneAndAReplacedOverlayIsGone) {
  service().showLeaderboard(board(2));
  service().showLeaderboard(board(1));
  size_t overlays = 0;
  // Looking up by name would return one overlay even if two were open, so the children are
  // counted.
  for (eng::Node* child : director().getOverlayRoot()->getChildren()) overlays += child->getName() == "leaderboards";
  EXPECT_EQ(overlays, 1u);
  auto* shown = dynamic_cast<host::toolkit::LeaderboardOverlay*>(overlay("leaderboards"));
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->getTabs().size(), 1u);
  // The remaining overlay shows the board asked for last, so the second call replaced the first
  // and was not ignored.
  EXPECT_EQ(shown->getTabs()[0].leaderboard, board(1));
}

TEST_F(HostServicesTest, TheNoAdsFlagIsAHostOption) {
  host::ParseResult parsed = host::parseArguments({"--no-ads"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(parsed.options->noAds);
  EXPECT_FALSE(host::parseArguments({}).options->noAds);
}

}  // namespace
