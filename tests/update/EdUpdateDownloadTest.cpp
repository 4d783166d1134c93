/*
 * Checks the update file download and the update start against the loopback server. Saved files
 * land in the Update folder under the documents folder, match the served bytes and replace the
 * earlier copy. Refused, cut or size-limited transfers report failure, keep the earlier file and
 * leave no partial file. Unsafe names are refused before any request is made. A started update
 * opens the saved file, or its folder when that open fails. The fixture redirects the documents
 * folder and records every desktop open, answering with m_openSucceeds.
 */
#include "EdUpdateDownload.h"
#include "AwaitUpdate.h"
#include "EdAppFolders.h"
#include "FileSizeLimit.h"
#include "UpdateServerFixture.h"

#include <QDir>

#include <vector>

namespace {

class ed_update_download_test : public UpdateServerFixture
{
protected:
    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        ASSERT_TRUE(m_documents.isValid());
        EdSetDocumentsFolderOverride(m_documents.path());
        // The old opener is kept for TearDown. Each call is recorded, and the answer comes from
        // m_openSucceeds, which lets one test make the file open fail.
        m_previousOpener = EdSetDesktopOpener([this](const QString& path) {
            m_opened.push_back(path);
            return m_openSucceeds;
        });
    }
    void TearDown() override
    {
        EdSetDesktopOpener(m_previousOpener);
        EdSetDocumentsFolderOverride(QString());
    }

    // The expected location the downloads must use, built from the documents folder independently
    // of EdGetUpdateFolder.
    QString UpdateFolder() const { return m_documents.path() + QStringLiteral("/QJX Editor/Update"); }
    QStringList FolderEntries() const
    {
        // Hidden entries are included so that a leftover dot file from a broken transfer would
        // also be seen.
        return QDir(UpdateFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString Url(const QString& name) const { return Address() + QStringLiteral("/worldwide/downloads/") + name; }

    // Bytes depend on position, so a truncated or shifted copy will not compare equal. For
    // example, i=1 gives 7, i=255 gives 1785 & 255 = 249, and i=256 gives 1793 & 255 = 1, not the
    // 0 at i=0.
    static QByteArray Pattern(int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
        return bytes;
    }

    QTemporaryDir m_documents;
    EdDesktopOpener m_previousOpener;
    std::vector<QString> m_opened;
    bool m_openSucceeds = true;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An unreadable file yields empty bytes, so the comparison fails instead of the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ed_update_download_test, whole_file_saved_byte_equal_and_overwritten_next_time)
{
    const QByteArray first = Pattern(2048);
    PutFile(QStringLiteral("/worldwide/downloads/Qjx1Upd106.mid"), first);
    QString path;
    ASSERT_TRUE(AwaitDownloadFile(Url(QStringLiteral("Qjx1Upd106.mid")), path, ShortLimits()));
    EXPECT_EQ(path, UpdateFolder() + QStringLiteral("/Qjx1Upd106.mid"));
    EXPECT_EQ(ReadAll(path), first);

    // The second body differs from the first in length and byte alignment, so a partly overwritten
    // file could not pass.
    const QByteArray second = Pattern(5000).mid(3);
    PutFile(QStringLiteral("/worldwide/downloads/Qjx1Upd106.mid"), second);
    ASSERT_TRUE(AwaitDownloadFile(Url(QStringLiteral("Qjx1Upd106.mid")), path, ShortLimits()));
    EXPECT_EQ(ReadAll(path), second);
    // Exactly one entry: the overwrite leaves no temporary or second copy behind.
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Qjx1Upd106.mid")});
}

TEST_F(ed_update_download_test, failures_leave_no_file_and_report_failure)
{
    PutFile(QStringLiteral("/worldwide/downloads/um_x64_15.zip"), Pattern(2048));
    struct Case
    {
        CLoopbackHttpServer::Mode mode;
        const char* name;
    };
    // Three ways to fail: the server refuses, the name does not exist on a working server, and the
    // transfer is cut partway.
    const Case cases[] = {{CLoopbackHttpServer::Mode::NotFound, "um_x64_15.zip"},
                          {CLoopbackHttpServer::Mode::Normal, "missing.zip"},
                          {CLoopbackHttpServer::Mode::Cut, "um_x64_15.zip"}};
    for (const Case& c : cases) {
        m_server->SetMode(c.mode);
        const int before = m_server->RequestCount();
        // AwaitDownloadFile writes path only when a file was saved, so the marker must survive
        // every failure.
        QString path = QStringLiteral("untouched");
        EXPECT_FALSE(AwaitDownloadFile(Url(QString::fromLatin1(c.name)), path, ShortLimits())) << c.name;
        // Exactly one request per attempt: a failure is not retried.
        EXPECT_EQ(m_server->RequestCount(), before + 1);
        EXPECT_EQ(path, QStringLiteral("untouched"));
        EXPECT_TRUE(FolderEntries().isEmpty()) << FolderEntries().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(ed_update_download_test, cut_transfer_keeps_the_earlier_file)
{
    const QByteArray earlier = Pattern(2048);
    PutFile(QStringLiteral("/worldwide/downloads/QjxEditor_DE.zip"), earlier);
    QString path;
    ASSERT_TRUE(AwaitDownloadFile(Url(QStringLiteral("QjxEditor_DE.zip")), path, ShortLimits()));
    PutFile(QStringLiteral("/worldwide/downloads/QjxEditor_DE.zip"), Pattern(4096).mid(1));
    m_server->SetMode(CLoopbackHttpServer::Mode::Cut);
    EXPECT_FALSE(AwaitDownloadFile(Url(QStringLiteral("QjxEditor_DE.zip")), path, ShortLimits()));
    // path still holds the first download's location, since the failed call left it unchanged.
    EXPECT_EQ(ReadAll(path), earlier);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("QjxEditor_DE.zip")});
}

// The disk fills during the download: "Failed", and the file downloaded before is still whole.
TEST_F(ed_update_download_test, full_disk_fails_and_keeps_the_earlier_file)
{
    // Skipped where a per-process file size limit cannot be set.
    TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const QByteArray earlier = Pattern(2048);
    PutFile(QStringLiteral("/worldwide/downloads/Qjx1Upd106.mid"), earlier);
    QString path;
    ASSERT_TRUE(AwaitDownloadFile(Url(QStringLiteral("Qjx1Upd106.mid")), path, ShortLimits()));
    PutFile(QStringLiteral("/worldwide/downloads/Qjx1Upd106.mid"), Pattern(10240));
    bool saved = true;
    {
        // A 10240-byte body against an 8192 limit makes the write fail partway; the block ends the
        // limit before the files are read below.
        ScopedFileSizeLimit full(8192);
        saved = AwaitDownloadFile(Url(QStringLiteral("Qjx1Upd106.mid")), path, ShortLimits());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path), earlier);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Qjx1Upd106.mid")});
}

TEST_F(ed_update_download_test, hostile_file_names_are_refused_without_a_request)
{
    // An empty name, a parent reference, the same reference percent-encoded, an encoded traversal,
    // and a dot file.
    for (const char* bad : {"/worldwide/downloads/", "/worldwide/downloads/..", "/worldwide/downloads/%2e%2e",
                            "/worldwide/downloads/..%2f..%2fx", "/worldwide/downloads/.profile"}) {
        QString path;
        EXPECT_FALSE(AwaitDownloadFile(Address() + QString::fromLatin1(bad), path, ShortLimits())) << bad;
    }
    // Zero requests show that every refusal happens before anything goes to the network.
    EXPECT_EQ(m_server->RequestCount(), 0);
    EXPECT_TRUE(FolderEntries().isEmpty());
    // Nothing is written next to the update folder either.
    EXPECT_TRUE(QDir(m_documents.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ed_update_download_test, started_update_opens_the_file_or_else_the_folder)
{
    PutFile(QStringLiteral("/worldwide/downloads/QjxEditorUpd17_DE.exe"), Pattern(100));
    // An empty address fails without a request and opens nothing.
    EXPECT_FALSE(AwaitStartUpdate(QString(), ShortLimits()));
    EXPECT_TRUE(m_opened.empty());

    ASSERT_TRUE(AwaitStartUpdate(Url(QStringLiteral("QjxEditorUpd17_DE.exe")), ShortLimits()));
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], UpdateFolder() + QStringLiteral("/QjxEditorUpd17_DE.exe"));

    m_opened.clear();
    m_openSucceeds = false;
    ASSERT_TRUE(AwaitStartUpdate(Url(QStringLiteral("QjxEditorUpd17_DE.exe")), ShortLimits()));
    // With the file open failing, a second open follows, and that one targets the update folder.
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[1], UpdateFolder());

    m_opened.clear();
    m_server->SetMode(CLoopbackHttpServer::Mode::NotFound);
    // A download that fails opens neither the file nor the folder.
    EXPECT_FALSE(AwaitStartUpdate(Url(QStringLiteral("QjxEditorUpd17_DE.exe")), ShortLimits()));
    EXPECT_TRUE(m_opened.empty());
}
