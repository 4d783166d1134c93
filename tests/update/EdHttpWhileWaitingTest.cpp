#include "AwaitUpdate.h"
#include "EdAppFolders.h"
#include "EdUpdateDownload.h"
#include "EdUpdateState.h"
#include "FakeVersionProvider.h"
#include "UpdateServerFixture.h"

#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// HTTP waits without freezing the windows: a window repainted by a timer keeps painting while a
// request waits for a server that never answers, and the request is given up at its time-out.

// A window that counts how often it is painted.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

class ed_http_while_waiting_test : public UpdateServerFixture
{
protected:
    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        m_window.resize(100, 100);
        m_window.show();
        m_repaint.setInterval(20);
        QObject::connect(&m_repaint, &QTimer::timeout, &m_window, [this] { m_window.repaint(); });
    }

    PaintCounter m_window;
    QTimer m_repaint;
};

} // namespace

TEST_F(ed_http_while_waiting_test, silent_server_given_up_after_the_time_out_while_the_window_paints)
{
    PutInfo(QStringLiteral("QjxEditor.txt"), QStringLiteral("1.7"));
    m_server->SetMode(CLoopbackHttpServer::Mode::Silent);
    CFakeVersionProvider versions;
    CEdUpdateState state(versions, Servers());
    state.SetInfoLimits({300, 300, 300, 1 << 16});

    m_repaint.start();
    EXPECT_FALSE(AwaitSoftwareCheck(state));
    m_repaint.stop();

    EXPECT_EQ(m_server->RequestCount(), 1);
    // The window kept painting while the check waited for the silent server.
    EXPECT_GE(m_window.paints, 2);
    EXPECT_FALSE(state.IsSoftwareUpdateAvailable());
}

TEST_F(ed_http_while_waiting_test, stalled_download_given_up_and_no_file_left)
{
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    EdSetDocumentsFolderOverride(documents.path());
    PutFile(QStringLiteral("/worldwide/downloads/um_x64_15.zip"), QByteArray(2048, 'x'));
    m_server->SetMode(CLoopbackHttpServer::Mode::Silent);

    m_repaint.start();
    QString path;
    EXPECT_FALSE(AwaitDownloadFile(Address() + QStringLiteral("/worldwide/downloads/um_x64_15.zip"), path,
                                   {300, 300, 0, 1 << 20}));
    m_repaint.stop();
    EXPECT_GE(m_window.paints, 2);
    EXPECT_TRUE(QDir(EdGetUpdateFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EdSetDocumentsFolderOverride(QString());
}

// The dialog that started a download closes while the server is silent: the transfer ends with
// it, reports nothing and leaves no partial file.
TEST_F(ed_http_while_waiting_test, download_given_up_with_its_context_leaves_nothing_and_reports_nothing)
{
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    EdSetDocumentsFolderOverride(documents.path());
    PutFile(QStringLiteral("/worldwide/downloads/um_x64_15.zip"), QByteArray(2048, 'x'));
    m_server->SetMode(CLoopbackHttpServer::Mode::Silent);

    auto context = std::make_unique<QObject>();
    bool reported = false;
    EdDownloadFile(Address() + QStringLiteral("/worldwide/downloads/um_x64_15.zip"), context.get(),
                   [&reported](const QString&) { reported = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->RequestCount() == 1; }, 5000));
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
    EXPECT_TRUE(QDir(EdGetUpdateFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EdSetDocumentsFolderOverride(QString());
}
