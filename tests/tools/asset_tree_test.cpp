// The built asset tree: every listed name exists, sheets are well formed, every image unscrambles to a valid picture.
#include "tools/asset_test_support.h"

#include "core/Scramble.h"
#include "core/Output.h"
#include "data/Languages.h"

#include <algorithm>
#include <set>

namespace fs = std::filesystem;
using namespace assetgen;
using namespace assetgen::testing;

namespace {

// Holds the built asset tree on disk to the name list and to the geometry the screens need. The
// root sheets come from the cached `sheets()` and are searched by name through `findFrame`, while
// `languageSheets()` loads one caption sheet per entry of `kLanguages` afresh for each test that
// calls it. Tests over the name list are driven by each entry's kind and attributes, so a new line
// there can be checked without new code. Loaders report a sheet that fails to load as a test
// failure and leave it out, which is why several tests compare counts before they index.
const auto& kLanguages = kLanguageFolders;

// A text image and the image it is drawn on (or the width it must stay within on its screen).
struct CaptionBox {
  const char* caption;
  const char* box;  // a frame, or null to use `width`
  int width;        // with a frame: the margin kept on each side
};

const CaptionBox kCaptionBoxes[] = {
    {"game_classic.png", "common_btn_play.png", 30},     {"game_arcade.png", "common_btn_play.png", 30},
    {"game_bomb.png", "common_btn_play.png", 30},        {"game_score_text_spr.png", "game_score_bg.png", 10},
    {"game_score_best_text_spr.png", "game_best_score_bg.png", 10},
    {"newgameover_gameOver.png", "newgameover_bg.png", 60},
    {"newgameover_newbest.png", "newgameover_bg.png", 60}, {"reward_continue.png", "video_bg.png", 60},
    {"newbest_banner_text.png", "newbest_banner_body.png", 0}, {"game_new_record.png", "result_record_bg.png", 0},
    // Score and best flank the 147-wide cup, centred 143 units either side of it on the game-over panel.
    {"newgameover_score.png", nullptr, 140},             {"newgameover_best.png", nullptr, 140},
    // Praise pops up over the 656-wide board.
    {"game_good.png", nullptr, 656},                     {"game_cool.png", nullptr, 656},
    {"game_excellent.png", nullptr, 656},
};

// Keeps the order of `kLanguages`, so position i is language i as long as every sheet loads. A
// failed sheet is skipped, which moves the later ones down by one.
std::vector<LoadedSheet> languageSheets() {
  std::vector<LoadedSheet> out;
  for (const char* language : kLanguages) {
    std::string error;
    auto sheet = loadSheet(assetsDir(), kLanguageSheet, assetKey(), &error, language);
    if (sheet) out.push_back(std::move(*sheet));
    else ADD_FAILURE() << error;
  }
  return out;
}

TEST(AssetTree, EveryListedNameExists) {
  const std::vector<NameEntry> entries = loadNameList();
  // A list that cannot be opened yields no entries, and the loop below would then pass without
  // checking anything.
  ASSERT_GT(entries.size(), 150u) << "the name list did not load from " << testData();
  for (const NameEntry& e : entries) {
    SCOPED_TRACE("asset_names.txt line " + std::to_string(e.line) + ": " + e.name);
    if (e.kind == "frame") {
      EXPECT_NE(findFrame(e.name), nullptr) << "no sheet has the frame";
    } else if (e.kind == "frame-or-file") {
      EXPECT_TRUE(findFrame(e.name) || fs::is_regular_file(assetsDir() / e.name)) << "neither a frame nor a file";
    } else if (e.kind == "file") {
      // `optional` is a bare word stored with an empty value, so its presence is tested, not its
      // value. Such an entry may be missing from the tree.
      if (!e.attributes.count("optional")) {
        EXPECT_TRUE(fs::is_regular_file(assetsDir() / e.name)) << "file missing";
      }
    } else if (e.kind == "per-language") {
      for (const char* language : kLanguages) EXPECT_TRUE(fs::is_regular_file(assetsDir() / language / e.name)) << language;
      // A copy in the root would shadow every language folder on the search path.
      EXPECT_FALSE(fs::exists(assetsDir() / e.name)) << "must not exist in the root";
    } else {
      // A misspelt kind fails here instead of leaving its entry unchecked.
      ADD_FAILURE() << "unknown kind '" << e.kind << "'";
    }
  }
}

TEST(AssetTree, SheetFramesLieInsideTheirPageAndNeverOverlap) {
  ASSERT_EQ(sheets().size(), kSheetNames.size());
  // Shared by all sheets, because `findFrame` returns the first match by name and a second frame
  // of that name could never be reached.
  std::set<std::string> seen;
  for (const LoadedSheet& sheet : sheets()) {
    SCOPED_TRACE("sheet " + sheet.name);
    EXPECT_EQ(sheet.texture, sheet.name + ".png");
    EXPECT_EQ(sheet.page.width(), sheet.width);
    EXPECT_EQ(sheet.page.height(), sheet.height);
    EXPECT_LE(sheet.width, 2048);
    EXPECT_LE(sheet.height, 2048);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
      const FrameInfo& a = sheet.frames[i];
      EXPECT_TRUE(seen.insert(a.name).second) << a.name << " is in two sheets";
      // A rotated frame keeps its upright size in `w` and `h` but lies on its side on the page: a
      // 100 by 40 frame covers 40 by 100 there.
      const int w = a.rotated ? a.h : a.w, h = a.rotated ? a.w : a.h;
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + w <= sheet.width && a.y + h <= sheet.height) << a.name << " leaves the page";
      EXPECT_GT(a.w, 0) << a.name;
      EXPECT_GT(a.h, 0) << a.name;
      EXPECT_GE(a.sourceW, a.w) << a.name;
      EXPECT_GE(a.sourceH, a.h) << a.name;
      for (size_t j = i + 1; j < sheet.frames.size(); ++j) {
        const FrameInfo& b = sheet.frames[j];
        const int bw = b.rotated ? b.h : b.w, bh = b.rotated ? b.w : b.h;
        // Frames may touch: one at x 0 that is 10 wide and another starting at x 10 count as
        // apart, since 0 + 10 <= 10.
        const bool apart = a.x + w <= b.x || b.x + bw <= a.x || a.y + h <= b.y || b.y + bh <= a.y;
        EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
      }
    }
  }
}

TEST(AssetTree, EveryLanguageDrawsEveryCaptionInItsOwnWords) {
  const std::vector<LoadedSheet> sheets = languageSheets();
  ASSERT_EQ(sheets.size(), kLanguages.size());
  EXPECT_FALSE(fs::exists(assetsDir() / "img" / (kLanguageSheet + ".plist"))) << "a root copy would shadow them all";
  // The first language folder serves as the English reference, so the order of `kLanguages`
  // matters here.
  const LoadedSheet& english = sheets[0];
  for (size_t language = 1; language < sheets.size(); ++language) {
    const LoadedSheet& sheet = sheets[language];
    SCOPED_TRACE(kLanguages[language]);
    ASSERT_EQ(sheet.frames.size(), english.frames.size());
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
      // Frames are paired by index, so each language sheet must list the same names in the same
      // order. A mismatch stops the test before unrelated pictures are compared.
      ASSERT_EQ(sheet.frames[i].name, english.frames[i].name);
      const Image a = cropFrame(english, english.frames[i]), b = cropFrame(sheet, sheet.frames[i]);
      // Sizes are compared first so that the row loop never reads beyond the smaller picture. A
      // different size is already enough to count as a different picture.
      bool same = a.width() == b.width() && a.height() == b.height();
      for (int y = 0; same && y < a.height(); ++y) same = std::equal(a.row(y), a.row(y) + a.width(), b.row(y));
      EXPECT_FALSE(same) << english.frames[i].name << " is the English picture";
    }
  }
}

TEST(AssetTree, EveryCaptionFitsItsBoxInEveryLanguage) {
  const std::vector<LoadedSheet> sheets = languageSheets();
  for (size_t language = 0; language < sheets.size(); ++language) {
    const LoadedSheet& sheet = sheets[language];
    for (const CaptionBox& box : kCaptionBoxes) {
      SCOPED_TRACE(std::string(box.caption) + " in " + kLanguages[language]);
      const FrameInfo* caption = nullptr;
      for (const FrameInfo& f : sheet.frames)
        if (f.name == box.caption) caption = &f;
      ASSERT_NE(caption, nullptr);
      int width = box.width;
      if (box.box) {
        const FrameInfo* under = findFrame(box.box);
        ASSERT_NE(under, nullptr) << box.box;
        // The margin comes off both sides: on a frame 500 wide, a margin of 60 leaves 500 - 2 * 60
        // = 380 for the caption.
        width = under->sourceW - 2 * box.width;
      }
      EXPECT_LE(caption->sourceW, width);
    }
  }
}

TEST(AssetTree, NineSliceImagesAreLargerThanTheirCapInsets) {
  int checked = 0;
  for (const NameEntry& e : loadNameList()) {
    if (!e.attributes.count("insets")) continue;
    SCOPED_TRACE(e.name);
    // The four numbers are the left cap, the top cap, the centre's width and the centre's height.
    // With 10,12,4,6 the image must be wider than 14 and taller than 18.
    const std::vector<int> inset = parseInts(e.attributes.at("insets"));
    ASSERT_EQ(inset.size(), 4u);
    int w = 0, h = 0;
    if (const FrameInfo* frame = findFrame(e.name)) {
      w = frame->sourceW;
      h = frame->sourceH;
    } else {
      const Image image = loadImageFile(assetsDir() / e.name, assetKey());
      w = image.width();
      h = image.height();
    }
    // The stretchable centre must end before the image does, leaving a right and a bottom cap.
    EXPECT_GT(w, inset[0] + inset[2]);
    EXPECT_GT(h, inset[1] + inset[3]);
    ++checked;
  }
  // An exact count, so adding or removing an entry with `insets` in the name list means changing
  // this number too.
  EXPECT_EQ(checked, 11);
}

TEST(AssetTree, EveryImageIsScrambledAndUnscramblesToAValidPicture) {
  int images = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assetsDir())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".png" && ext != ".jpg") continue;
    SCOPED_TRACE(fs::relative(entry.path(), assetsDir()).string());
    Bytes stored;
    ASSERT_TRUE(readFile(entry.path(), stored));
    EXPECT_TRUE(hasScrambleTag(stored));
    EXPECT_FALSE(isPng(stored) || isJpeg(stored)) << "stored in the clear";
    const Bytes plain = unscramble(stored, assetKey());
    // The extension picks the decoder, so a file's content has to match its name.
    const Image image = ext == ".png" ? decodePng(plain) : decodeJpeg(plain);
    EXPECT_FALSE(image.empty()) << "does not decode";
    ++images;
  }
  // Guards against a nearly empty tree, where the loop would have little or nothing to reject.
  EXPECT_GT(images, 30);
}

TEST(AssetTree, StretchedFramesHaveUniformMiddleLines) {
  // A nine-slice is stretched through its centre row and column; any detail there would smear across the screen.
  for (const NameEntry& e : loadNameList()) {
    // Only entries of kind `frame` are compared, as the pixels are cropped from a sheet page.
    if (!e.attributes.count("insets") || e.kind != "frame") continue;
    SCOPED_TRACE(e.name);
    const LoadedSheet* sheet = nullptr;
    const FrameInfo* frame = findFrame(e.name, &sheet);
    ASSERT_NE(frame, nullptr);
    const Image image = cropFrame(*sheet, *frame);
    const std::vector<int> inset = parseInts(e.attributes.at("insets"));
    // Each row must hold one colour across the centre columns. With insets 10,12,4,6, columns 10
    // to 13 are compared with column 10.
    for (int y = 0; y < image.height(); ++y)
      for (int x = inset[0]; x < inset[0] + inset[2]; ++x)
        ASSERT_EQ(image.row(y)[x], image.row(y)[inset[0]]) << "column " << x << " differs at row " << y;
    // The same check downwards: with those insets, rows 12 to 17 must equal row 12 across the full
    // width, caps included.
    for (int y = inset[1]; y < inset[1] + inset[3]; ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.row(y)[x], image.row(inset[1])[x]) << "row " << y << " differs at column " << x;
  }
}

}  // namespace
