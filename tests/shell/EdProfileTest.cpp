/*
 * Tests CEdProfile's placement text and how a main frame uses the profile. FormatPlacement and
 * ParsePlacement must round-trip a rectangle, and ParsePlacement must reject malformed or
 * out-of-range numbers without overflowing. The FrameProfile fixture gives each frame test a
 * ScopedProfile of its own, so a frame starts from an empty profile. Those tests check which part
 * of a saved placement the frame restores, and when the update setting gets written.
 */
#include "EdProfile.h"
#include "EdDocument.h"
#include "EdMainFrame.h"
#include "EdSkinResources.h"
#include "ScopedProfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Profile, PlacementTextRoundTrip)
{
    const QRect normal(100, 50, 640, 480);
    // The stored right and bottom are exclusive: 100 + 640 = 740 and 50 + 480 = 530.
    // QRect::right() would give 739 instead.
    EXPECT_EQ(CEdProfile::FormatPlacement(normal, false), QStringLiteral("(44,0,1,-1,-1,-1,-1,100,50,740,530,)"));
    EXPECT_EQ(CEdProfile::ParsePlacement(QStringLiteral("(44,0,1,-1,-1,-1,-1,100,50,740,530,)")), normal);
    // Parsing turns the exclusive corner back into QRect's inclusive one: 800 becomes 799 and 900
    // becomes 899. A third field of 2 still parses, so that field is not limited to 1.
    EXPECT_EQ(CEdProfile::ParsePlacement(QStringLiteral("(44,0,2,-1,-1,-1,-1,-7,3,800,900,)")),
              QRect(QPoint(-7, 3), QPoint(799, 899)));
    // An empty string, a word, too few fields, letters instead of numbers, and a missing opening
    // parenthesis must all be rejected.
    for (const char* broken : {"", "No Entry", "(44,0,1)", "(a,b,c,d,e,f,g,h,i,j,k,)", "44,0,1,-1,-1,-1,-1,1,2,3,4,"})
        EXPECT_FALSE(CEdProfile::ParsePlacement(QString::fromLatin1(broken)).has_value()) << broken;
}

// Numbers a hand-edited or damaged profile may hold: each makes the placement unreadable, so the
// window starts centred, and none may overflow on the way.
TEST(Profile, HostilePlacementNumbersAreUnreadable)
{
    // The rows try int extremes, values one past the int range, a first field of many digits, and
    // coordinates one past 16777216. They also try hex and exponent notation, an empty field, a
    // missing trailing comma, all-empty fields and a lone parenthesis.
    const char* hostile[] = {
        "(44,0,1,-1,-1,-1,-1,-2147483648,-2147483648,-2147483648,-2147483648,)",
        "(44,0,1,-1,-1,-1,-1,0,0,-2147483648,480,)",
        "(44,0,1,-1,-1,-1,-1,0,0,640,-2147483648,)",
        "(44,0,1,-1,-1,-1,-1,2147483647,2147483647,2147483647,2147483647,)",
        "(44,0,1,-1,-1,-1,-1,0,0,2147483648,480,)",
        "(44,0,1,-1,-1,-1,-1,-2147483649,0,640,480,)",
        "(99999999999999999999,0,1,-1,-1,-1,-1,0,0,640,480,)",
        "(44,0,1,-1,-1,-1,-1,16777217,0,640,480,)",
        "(44,0,1,-1,-1,-1,-1,0,-16777217,640,480,)",
        "(44,0,1,-1,-1,-1,-1,0x10,0,640,480,)",
        "(44,0,1,-1,-1,-1,-1,1e3,0,640,480,)",
        "(44,0,1,-1,-1,-1,-1,,0,640,480,)",
        "(44,0,1,-1,-1,-1,-1,0,0,640,480)",
        "(,,,,,,,,,,,)",
        "(",
    };
    for (const char* text : hostile)
        EXPECT_FALSE(CEdProfile::ParsePlacement(QString::fromLatin1(text)).has_value()) << text;
    // Digits of another script are not decimal numbers here.
    EXPECT_FALSE(CEdProfile::ParsePlacement(QStringLiteral("(44,0,1,-1,-1,-1,-1,\u0661,0,640,480,)")).has_value());

    // The widest placement still read, and written back unchanged.
    const auto widest =
        CEdProfile::ParsePlacement(QStringLiteral("(44,0,1,-1,-1,-1,-1,-16777216,-16777216,16777216,16777216,)"));
    // ±16777216 is the widest value still accepted; the hostile rows show that 16777217 and
    // -16777217 are refused.
    ASSERT_TRUE(widest.has_value());
    EXPECT_EQ(widest->topLeft(), QPoint(-16777216, -16777216));
    // Formatting this widest rectangle and parsing it again must give the same rectangle, so
    // formatting does not overflow either.
    EXPECT_EQ(CEdProfile::ParsePlacement(CEdProfile::FormatPlacement(*widest, false)), widest);
}

// The frame with a profile of its own: placement and update setting as a user's first run leaves them.
class FrameProfile : public testing::Test
{
protected:
    void SetUp() override
    {
        EdInitSkinResources();
        ASSERT_TRUE(profile.IsValid());
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }
    ScopedProfile profile;
};

TEST_F(FrameProfile, SavedPlacementKeepsItsCornerAtTheFixedSize)
{
    // A 900x700 placement is saved, but the frame stays 640x480; only the saved corner is used.
    CEdProfile::WritePlacement(QRect(120, 80, 900, 700), false);
    CEdDocument document;
    CMainFrame frame(document);
    frame.RestoreWindowPlacement();
    EXPECT_EQ(frame.pos(), QPoint(120, 80));
    EXPECT_EQ(frame.size(), QSize(640, 480));
}

// The first frame finds no value (-1) and loads false, and its destruction writes 0. The second
// frame turns the setting on, and its destruction writes 1. The third frame loads true.
TEST_F(FrameProfile, CheckUpdateIsOffUntilTheUserTurnsItOnAndIsWrittenAtExit)
{
    {
        CEdDocument document;
        CMainFrame frame(document);
        EXPECT_EQ(CEdProfile::ReadCheckUpdate(), -1);
        EXPECT_FALSE(frame.LoadUpdateSetting());
    }
    EXPECT_EQ(CEdProfile::ReadCheckUpdate(), 0);
    {
        CEdDocument document;
        CMainFrame frame(document);
        frame.SetCheckUpdate(true);
    }
    EXPECT_EQ(CEdProfile::ReadCheckUpdate(), 1);
    CEdDocument document;
    CMainFrame frame(document);
    EXPECT_TRUE(frame.LoadUpdateSetting());
}

} // namespace
