// Reading level files: the records, their odd corners, and files that are
// not levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tests/support/level_bytes.h"
#include "world/level.h"

namespace zk {
namespace {

using zk::testing::LevelBytes;
using zk::testing::TempDir;

// A level summarised as text: polygons with their corners, masses, goals,
// start and ball, so a table row can say what it expects in one line.
std::string Summary(const TL& l) {
  // Corners and walls come from each polygon in file order, and then masses, goals, start and
  // ball, so two levels compare as one string.
  std::ostringstream s;
  for (const TP& p : l.ps) {
    s << "P";
    for (const auto& c : p.cs) s << "(" << c->px << "," << c->py << ")";
    // The expected strings show n corners making n - 1 walls with no closing wall: three corners
    // give w2, and a lone corner gives w0.
    s << "w" << p.ws.size() << " ";
  }
  // With Mass(x, y, colour, group), the row "M10,20c7g255" shows that t holds the colour and i the
  // group, both kept as read.
  for (const TM& m : l.ms) s << "M" << m.px << "," << m.py << "c" << m.t << "g" << m.i << " ";
  for (const TG& g : l.gs) s << "G" << g.px << "," << g.py << " ";
  // The ball is printed only when it exists, which the table shows happens only after a start
  // record.
  s << "S" << l.sx << "," << l.sy << (l.b ? " ball" : " noball");
  return s.str();
}

// A null want means that Ld must refuse the bytes.
struct FileCase {
  const char* name;
  std::string bytes;
  const char* want;  // nullptr: not a level
};

// Each accepted case lists what the loader keeps. The last start record counts, unknown opcodes
// use one byte each, and a corner before any Poly opens a polygon. The rejected cases are a wrong
// or short magic and any record cut inside its fields, even a bare opcode.
const FileCase kFiles[] = {
    {"magic only: an empty level", LevelBytes().str(), "S0,0 noball"},
    {"a triangle and its start", LevelBytes().Start(100, 200).Poly().Corner(10, 10).Corner(50, 10).Corner(30, 40).str(),
     "P(10,10)(50,10)(30,40)w2 S100,200 ball"},
    {"second start record wins",
     LevelBytes().Start(1, 2).Start(300, 400).str(), "S300,400 ball"},
    {"empty polygon starts push past the end",
     LevelBytes().Poly().Poly().Corner(1, 1).Corner(2, 2).Corner(3, 3).str(),
     "P(1,1)w0 P(2,2)(3,3)w1 S0,0 noball"},
    {"records between corners keep the polygon",
     LevelBytes().Poly().Corner(1, 1).Mass(5, 6, 0, 0).Goal(7, 8).Start(9, 9).Corner(2, 2).str(),
     "P(1,1)(2,2)w1 M5,6c0g0 G7,8 S9,9 ball"},
    {"odd colours and groups kept as read",
     LevelBytes().Mass(10, 20, 7, 255).Mass(65535, 65535, 1, 2).str(),
     "M10,20c7g255 M65535,65535c1g2 S0,0 noball"},
    {"unknown opcodes are single bytes", LevelBytes().Op(5).Op(255).Op(77).Goal(1, 2).Op(9).str(),
     "G1,2 S0,0 noball"},
    {"corner before any polygon start opens polygon 0",
     LevelBytes().Corner(4, 4).Corner(5, 5).Poly().Corner(6, 6).str(), "P(4,4)(5,5)w1 P(6,6)w0 S0,0 noball"},
    {"wrong magic", LevelBytes(false).U8('M').U8('V').U8('Q').U8('3').Goal(1, 1).str(), nullptr},
    {"lower-case magic", std::string("mvq2"), nullptr},
    {"shorter than the magic", std::string("MVQ"), nullptr},
    {"empty file", std::string(), nullptr},
    {"record cut short", LevelBytes().Goal(1, 2).Corner(3, 4).Cut(1).str(), nullptr},
    {"mass cut before its group", LevelBytes().Mass(1, 2, 0, 0).Cut(1).str(), nullptr},
    {"opcode alone at the end", LevelBytes().Start(1, 1).Op(4).str(), nullptr},
};

// Each case overwrites the same file. An accepted level must also start with bt at 0 and any ball
// in state 0.
TEST(LevelFile, Records) {
  TempDir dir;
  for (const FileCase& c : kFiles) {
    auto level = TL::Ld(dir.Write("case.mvq", c.bytes));
    if (!c.want) {
      EXPECT_FALSE(level) << c.name;
      continue;
    }
    ASSERT_TRUE(level) << c.name;
    EXPECT_EQ(Summary(*level), c.want) << c.name;
    EXPECT_EQ(level->bt, 0) << c.name;
    if (level->b) {
      EXPECT_EQ(level->b->s, 0) << c.name;
    }
  }
}

// "MV" is shorter than the magic: the refusal writes exactly one line to standard error, and that
// line names the file.
TEST(LevelFile, CutShortFilesAreNamedOnStandardError) {
  TempDir dir;
  const Str path = dir.Write("broken.mvq", "MV");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(TL::Ld(path));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("broken.mvq"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Only the folder and the last extension are dropped, so inner dots stay in the name. A missing
// path and a folder both fail to load.
TEST(LevelFile, NameIsTheFileNameWithoutFolderAndExtension) {
  TempDir dir;
  dir.MakeDir("lvl.d");
  auto level = TL::Ld(dir.Write("lvl.d/03 Drei.Ziele.mvq", "MVQ2"));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->n, u"03 Drei.Ziele");
  EXPECT_FALSE(TL::Ld(dir.Path("missing.mvq")));
  EXPECT_FALSE(TL::Ld(dir.Dir()));  // a folder
}

// From corner (0,0) to corner (30,40), v is the difference (30, 40) and o is (-40, 30), v turned a
// quarter. q is 30² + 40² = 2500, and l is its root, 50. The way back points to (-30, -40), so r
// is about -126.87 degrees.
TEST(LevelFile, WallsJoinCornersInOrderAndShareThem) {
  TempDir dir;
  auto level = TL::Ld(dir.Write("t.mvq", LevelBytes().Poly().Corner(0, 0).Corner(30, 40).Corner(0, 0).str()));
  ASSERT_TRUE(level);
  const TP& p = level->ps[0];
  ASSERT_EQ(p.ws.size(), 2u);
  EXPECT_EQ(p.ws[0]->c1, p.cs[0].get());
  EXPECT_EQ(p.ws[0]->c2, p.cs[1].get());
  EXPECT_EQ(p.ws[1]->c2, p.cs[2].get());  // a second corner object at the start
  EXPECT_EQ(p.ws[0]->vx, 30);
  EXPECT_EQ(p.ws[0]->oy, 30);
  EXPECT_EQ(p.ws[0]->ox, -40);
  EXPECT_DOUBLE_EQ(p.ws[0]->q, 2500);
  EXPECT_DOUBLE_EQ(p.ws[0]->l, 50);
  EXPECT_NEAR(p.ws[1]->r, -180 + 53.130102354, 1e-6);  // pointing up-left
}

// RS(state) places a new ball at the start (0,0 here, with no start record) and gives the ball and
// corners that state. It clears mass and goal states and gsr, and a second reset drops the ball's
// velocity.
TEST(LevelFile, ResetMakesANewBallAndStates) {
  TempDir dir;
  auto level = TL::Ld(dir.Write("t.mvq", LevelBytes().Poly().Corner(1, 1).Mass(5, 5, 0, 0).Goal(9, 9).str()));
  ASSERT_TRUE(level);
  ASSERT_FALSE(level->b);  // no start record: no ball until the first reset
  level->ms[0].s = 3;
  level->gs[0].s = 1;
  level->gsr = 1;
  level->RS(1);
  ASSERT_TRUE(level->b);
  EXPECT_EQ(level->b->px, 0);
  EXPECT_EQ(level->b->s, 1);
  EXPECT_EQ(level->ps[0].cs[0]->s, 1);
  EXPECT_EQ(level->ms[0].s, 0);
  EXPECT_EQ(level->gs[0].s, 0);
  EXPECT_EQ(level->gsr, 0);
  level->b->vx = 5;
  level->RS(0);
  EXPECT_EQ(level->b->vx, 0);
  EXPECT_EQ(level->ps[0].cs[0]->s, 0);
}

}  // namespace
}  // namespace zk
