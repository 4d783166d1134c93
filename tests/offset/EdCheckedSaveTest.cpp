// Saving a whole file or nothing, on a disk that fills up part way.
#include "EdCheckedSave.h"
#include "FileSizeLimit.h"
#include "NonRegularFiles.h"

#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(CheckedSave, WritesTheWholeFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.bin"));
    const QByteArray bytes(70000, 'x');
    EXPECT_EQ(EdSaveFileChecked(path, bytes), QString());
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("a.bin")});
}

// The disk fills at `room` bytes: the save fails, says so, and leaves the old file (or no file)
// and nothing else. Sizes around the 16 KiB write buffer, the case a final flush must catch.
TEST(CheckedSave, AFullDiskFailsAndKeepsTheOldFile)
{
    TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    struct Case
    {
        qsizetype size;
        std::uint64_t room;
        bool oldFile;
    };
    const Case cases[] = {
        {7325, 4096, true}, {7325, 4096, false}, {16384, 16383, true}, {40000, 20000, true}, {10240, 8192, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, room for " << c.room
                                        << (c.oldFile ? ", over an old file" : ""));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("backup.syx"));
        const QByteArray old("the old contents");
        if (c.oldFile) {
            ASSERT_TRUE(WriteRaw(path, old));
        }
        QString error;
        {
            ScopedFileSizeLimit full(c.room);
            error = EdSaveFileChecked(path, QByteArray(c.size, 'n'));
        }
        EXPECT_FALSE(error.isEmpty());
        if (c.oldFile) {
            EXPECT_EQ(ReadAll(path), old);
            EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("backup.syx")});
        } else {
            EXPECT_TRUE(FolderEntries(folder.path()).isEmpty())
                << FolderEntries(folder.path()).join(u' ').toStdString();
        }
    }
}

// A save replaces its file: under a name that is a FIFO, a device or a folder it would put a
// regular file in its place (or write into the device). Refused, and left as it was.
TEST(CheckedSave, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItWas)
{
    for (const SpecialFile kind : SpecialFilesHere()) {
        SCOPED_TRACE(SpecialFileName(kind));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("backup.syx"));
        bool made = false;
        const QString fifo = MakeSpecialFile(path, kind, made);
        ASSERT_TRUE(made);
        const QStringList before = FolderEntries(folder.path());
        const QFileInfo was(path);
        QString error;
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { error = EdSaveFileChecked(path, "bytes"); }, fifo));
        EXPECT_EQ(error, kind == SpecialFile::Folder ? QStringLiteral("it is a folder")
                                                     : QStringLiteral("it is not a regular file"));
        EXPECT_EQ(FolderEntries(folder.path()), before);
        const QFileInfo now(path);
        EXPECT_EQ(now.isSymLink(), was.isSymLink());
        EXPECT_EQ(now.isDir(), was.isDir());
        EXPECT_FALSE(now.isFile());
    }

    {
        // Windows' own: reserved device names, a named pipe, an alternate data stream.
        QTemporaryDir folder;
        for (const QString& name : SpecialNames(folder.path())) {
            const QStringList before = FolderEntries(folder.path());
            EXPECT_EQ(EdSaveFileChecked(name, "bytes"), QStringLiteral("it is not a regular file"))
                << name.toStdString();
            EXPECT_EQ(FolderEntries(folder.path()), before) << name.toStdString();
        }
    }
}

// A link to a regular file is written through, as cp does.
TEST(CheckedSave, ALinkToARegularFileIsWrittenThrough)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("real.syx"));
    const QString link = folder.filePath(QStringLiteral("link.syx"));
    ASSERT_TRUE(WriteRaw(target, "old"));
    TOVIN_MAKE_SYMBOLIC_LINK_OR_SKIP(target, link);
    EXPECT_EQ(EdSaveFileChecked(link, "new"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), QByteArray("new"));
}

TEST(CheckedSave, AStreamThatIsCancelledLeavesTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("download.bin"));
    ASSERT_TRUE(WriteRaw(path, "old"));
    CEdCheckedSave save(path);
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Write("new bytes", 9));
    save.Cancel();
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("download.bin")});
}

} // namespace
