// The profile as an INI file where the user's configuration lives (POSIX systems; Windows keeps
// it in the registry, EdProfileRegistryTest.cpp).
#include "EdProfile.h"
#include "FileSizeLimit.h"
#include "NonRegularFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The profile where the user's configuration lives, in a folder of the test's own.
class ProfileFile : public testing::Test
{
protected:
    // XDG_CONFIG_HOME points at a temporary folder, and a ZELVO folder is created inside it. The
    // startsWith check confirms that FilePath followed the variable, so no test writes outside the
    // fixture's folder.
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

    // A missing or unreadable file reads as an empty array. A removed profile therefore also
    // differs from the non-empty bytes saved before.
    static QByteArray Read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // elsewhere holds files outside the configuration folder, which a link can point to.
    QTemporaryDir config, elsewhere;
    QByteArray previous;
    QString path;
};

// Another QSettings writes a value containing commas. After CEdProfile's writes that value must
// still read back unchanged. The folder must then hold only the profile file, so no extra file is
// left behind.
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
    // The entries tried are a FIFO, a link to a FIFO and a link to a device. Each must be read
    // without blocking, as a reader opening a FIFO waits for a writer, and each must read as -1
    // and no placement. Writing must return an error.
    for (const SpecialFile kind : {SpecialFile::Fifo, SpecialFile::LinkToFifo, SpecialFile::LinkToDevice}) {
        SCOPED_TRACE(SpecialFileName(kind));
        // Removing whatever the previous kind left gives each kind an empty path.
        QFile::remove(path);
        bool made = false;
        // fifo can be empty, which is why it is checked before being removed.
        const QString fifo = MakeSpecialFile(path, kind, made);
        ASSERT_TRUE(made);
        int check = 0;
        std::optional<QRect> placement;
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { check = CEdProfile::ReadCheckUpdate(); }, fifo));
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { placement = CEdProfile::ReadPlacement(); }, fifo));
        EXPECT_EQ(check, -1);
        EXPECT_FALSE(placement.has_value());
        EXPECT_FALSE(CEdProfile::WriteCheckUpdate(true).isEmpty());
        // This passes when the path is no file at all or is a link. Only a plain regular file
        // there would show that the write replaced the special entry.
        EXPECT_FALSE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << "replaced by a file";
        if (!fifo.isEmpty())
            QFile::remove(fifo);
    }
}

// The link is followed for reading, giving 1. Writing fails with a message naming the symbolic
// link, the link stays in place, and the target's bytes are unchanged.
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
    // The test is skipped where no file size limit can be set.
    TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    ASSERT_EQ(CEdProfile::WritePlacement(QRect(10, 20, 640, 480), false), QString());
    const QByteArray before = Read(path);
    QString error;
    {
        // The limit is half the current size, e.g. 50 bytes for a 100-byte profile, so the rewrite
        // cannot fit.
        ScopedFileSizeLimit full(static_cast<std::uint64_t>(before.size() / 2));
        error = CEdProfile::WriteCheckUpdate(true);
    }
    EXPECT_FALSE(error.isEmpty());
    // The failed write must leave the old bytes in place and no other entry in the folder.
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(FolderEntries(QFileInfo(path).absolutePath()), QStringList{QFileInfo(path).fileName()});
}

} // namespace
