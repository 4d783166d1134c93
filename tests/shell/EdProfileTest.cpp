#include "EdProfile.h"
#include "EdDocument.h"
#include "EdMainFrame.h"
#include "EdSkinResources.h"
#include "FileSizeLimit.h"
#include "NonRegularFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Profile, PlacementTextRoundTrip)
{
    const QRect normal(100, 50, 640, 480);
    EXPECT_EQ(CEdProfile::FormatPlacement(normal, false), QStringLiteral("(44,0,1,-1,-1,-1,-1,100,50,740,530,)"));
    EXPECT_EQ(CEdProfile::ParsePlacement(QStringLiteral("(44,0,1,-1,-1,-1,-1,100,50,740,530,)")), normal);
    EXPECT_EQ(CEdProfile::ParsePlacement(QStringLiteral("(44,0,2,-1,-1,-1,-1,-7,3,800,900,)")),
              QRect(QPoint(-7, 3), QPoint(799, 899)));
    for (const char* broken : {"", "No Entry", "(44,0,1)", "(a,b,c,d,e,f,g,h,i,j,k,)", "44,0,1,-1,-1,-1,-1,1,2,3,4,"})
        EXPECT_FALSE(CEdProfile::ParsePlacement(QString::fromLatin1(broken)).has_value()) << broken;
}

// Numbers a hand-edited or damaged profile may hold: each makes the placement unreadable, so the
// window starts centred, and none may overflow on the way.
TEST(Profile, HostilePlacementNumbersAreUnreadable)
{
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
    ASSERT_TRUE(widest.has_value());
    EXPECT_EQ(widest->topLeft(), QPoint(-16777216, -16777216));
    EXPECT_EQ(CEdProfile::ParsePlacement(CEdProfile::FormatPlacement(*widest, false)), widest);
}

// The frame with a profile of its own: placement and update setting as a user's first run leaves them.
class FrameProfile : public testing::Test
{
protected:
    void SetUp() override
    {
        EdInitSkinResources();
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }
    QTemporaryDir config;
};

TEST_F(FrameProfile, SavedPlacementKeepsItsCornerAtTheFixedSize)
{
    CEdProfile::WritePlacement(QRect(120, 80, 900, 700), false);
    CEdDocument document;
    CMainFrame frame(document);
    frame.RestoreWindowPlacement();
    EXPECT_EQ(frame.pos(), QPoint(120, 80));
    EXPECT_EQ(frame.size(), QSize(640, 480));
}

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

// The profile where the user's configuration lives, in a folder of the test's own.
class ProfileFile : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid() && elsewhere.isValid());
        previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("ZELVO"))));
        path = CEdProfile::FilePath();
        ASSERT_TRUE(path.startsWith(config.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous); }

    static QByteArray Read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir config, elsewhere;
    QByteArray previous;
    QString path;
};

TEST_F(ProfileFile, WritingKeepsTheOtherValuesOfTheProfile)
{
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("1.0/Tovin/Setting/Theme"), QStringLiteral("dark, with commas"));
    }
    EXPECT_EQ(CEdProfile::WriteCheckUpdate(true), QString());
    EXPECT_EQ(CEdProfile::WritePlacement(QRect(10, 20, 640, 480), false), QString());
    EXPECT_EQ(CEdProfile::ReadCheckUpdate(), 1);
    EXPECT_EQ(CEdProfile::ReadPlacement(), QRect(10, 20, 640, 480));
    QSettings reread(path, QSettings::IniFormat);
    EXPECT_EQ(reread.value(QStringLiteral("1.0/Tovin/Setting/Theme")).toString(), QStringLiteral("dark, with commas"));
    EXPECT_EQ(FolderEntries(QFileInfo(path).absolutePath()), QStringList{QFileInfo(path).fileName()});
}

// Something else where the profile belongs: never waited on, never written through.
TEST_F(ProfileFile, AProfileThatIsNoRegularFileIsNeitherReadNorWrittenThrough)
{
    for (const SpecialFile kind : {SpecialFile::Fifo, SpecialFile::LinkToFifo, SpecialFile::LinkToDevice}) {
        SCOPED_TRACE(SpecialFileName(kind));
        QFile::remove(path);
        bool made = false;
        const QString fifo = MakeSpecialFile(path, kind, made);
        ASSERT_TRUE(made);
        int check = 0;
        std::optional<QRect> placement;
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { check = CEdProfile::ReadCheckUpdate(); }, fifo));
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { placement = CEdProfile::ReadPlacement(); }, fifo));
        EXPECT_EQ(check, -1);
        EXPECT_FALSE(placement.has_value());
        EXPECT_FALSE(CEdProfile::WriteCheckUpdate(true).isEmpty());
        EXPECT_FALSE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << "replaced by a file";
        if (!fifo.isEmpty())
            QFile::remove(fifo);
    }
}

TEST_F(ProfileFile, ALinkToAFileElsewhereIsReadButNeverWrittenThrough)
{
    const QString target = elsewhere.filePath(QStringLiteral("shared.ini"));
    {
        QSettings shared(target, QSettings::IniFormat);
        shared.setValue(QStringLiteral("1.0/Tovin/Setting/CheckUpdate"), 1);
    }
    const QByteArray before = Read(target);
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_EQ(CEdProfile::ReadCheckUpdate(), 1);
    const QString error = CEdProfile::WriteCheckUpdate(false);
    EXPECT_TRUE(error.contains(QLatin1String("symbolic link"))) << qPrintable(error);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Read(target), before);
}

TEST_F(ProfileFile, AFullDiskLeavesTheOldProfile)
{
    ASSERT_EQ(CEdProfile::WritePlacement(QRect(10, 20, 640, 480), false), QString());
    const QByteArray before = Read(path);
    QString error;
    {
        ScopedFileSizeLimit full(static_cast<rlim_t>(before.size() / 2));
        error = CEdProfile::WriteCheckUpdate(true);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(FolderEntries(QFileInfo(path).absolutePath()), QStringList{QFileInfo(path).fileName()});
}

} // namespace
