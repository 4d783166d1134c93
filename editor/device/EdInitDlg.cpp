/*
 * On first show, the dialog starts a CEdSyncProgress and sends the request. A basic timer then
 * calls Tick, which feeds the host's sync state, completion and connection into the progress. From
 * the result, Tick derives the percentage, repaints, resets the host's state, signals the result
 * and closes as asked. Status and notice are painted over a background image and mirrored into
 * accessible labels placed over the painted text.
 */
#include "EdInitDlg.h"

#include "3PMemDC.h"
#include "EdAccessibleLabel.h"
#include "EdAccessibleTexts.h"
#include "EdDialogHosts.h"
#include "EdImg.h"
#include "EdSysExDecoder.h"
#include "EdUiFont.h"

#include <QPaintEvent>

#include <QTimerEvent>
#include <algorithm>

namespace {
constexpr unsigned kBackground = 1098;
// Shared by every dialog and read only when one is first shown, so a change affects dialogs shown
// afterwards.
int g_tickInterval = CEdSyncProgress::kTickMs;
} // namespace

CEdInitDlg::CEdInitDlg(IEdSyncHost& host, QWidget* parent) : QDialog(parent), m_host(host), m_texts(DefaultTexts())
{
    setWindowTitle(QStringLiteral("QJX Editor"));
    setAccessibleName(EdSpokenText(EdSpoken::SyncTitle));
    setFixedSize(kWidth, kHeight);
    m_background.LoadFromResource(kBackground);
    // Over the painted lines, in reading order.
    m_statusLabel = new CEdAccessibleLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("status"));
    m_statusLabel->setGeometry(20, 34, kWidth - 30, 24);
    m_progressLabel = new CEdAccessibleLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("progress"));
    m_progressLabel->setAccessibleName(EdSpokenText(EdSpoken::SyncProgress));
    m_progressLabel->setGeometry(20, 60, kWidth - 30, 24);
    m_progressLabel->SetProgress(0);
    m_noticeLabel = new CEdAccessibleLabel(this);
    m_noticeLabel->setObjectName(QStringLiteral("notice"));
    m_noticeLabel->setGeometry(0, 154, kWidth - 10, 24);
    UpdateSpokenTexts();
}

void CEdInitDlg::UpdateSpokenTexts()
{
    m_statusLabel->SetText(GetStatusText());
    m_progressLabel->SetProgress(m_percentage);
    // Index 3 is the notice, whether the texts are the defaults or the padded list from SetTexts.
    m_noticeLabel->SetText(m_texts.value(3));
}

QStringList CEdInitDlg::DefaultTexts()
{
    return {QStringLiteral("Receiving data from QJX1..."), QStringLiteral("Complete"), QStringLiteral("Failed"),
            QStringLiteral("Please do not disconnect the USB cable.")};
}

void CEdInitDlg::SetTexts(const QStringList& texts)
{
    m_texts = texts;
    while (m_texts.size() < 4)
        m_texts.append(QString());
    UpdateSpokenTexts();
    update();
}

void CEdInitDlg::SetTickInterval(int milliseconds)
{
    // Zero or a negative interval falls back to the normal tick.
    g_tickInterval = milliseconds > 0 ? milliseconds : CEdSyncProgress::kTickMs;
}

QString CEdInitDlg::GetStatusText() const
{
    switch (m_progress.GetStatus()) {
    case CEdSyncProgress::Status::Complete:
        return m_texts.value(1);
    case CEdSyncProgress::Status::Failed:
        return m_texts.value(2);
    case CEdSyncProgress::Status::Receiving:
        break;
    }
    // Receiving, and any status not listed, shows the first text.
    return m_texts.value(0);
}

void CEdInitDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again must not send a second request or restart the progress.
    if (m_started)
        return;
    m_started = true;
    m_timer.stop();
    m_progress.Start();
    m_host.SendSyncRequest();
    m_timer.start(g_tickInterval, this);
}

void CEdInitDlg::timerEvent(QTimerEvent* event)
{
    // Timers other than the dialog's own go to the base class.
    if (event->timerId() == m_timer.timerId())
        Tick();
    else
        QDialog::timerEvent(event);
}

void CEdInitDlg::Tick()
{
    const int syncState = m_host.GetSyncState();
    const auto result = m_progress.Tick(syncState, m_host.IsSynchronised(), m_host.IsConnected());
    // Blocks expected so far out of the dump's, until the result is known.
    if (m_progress.GetStatus() == CEdSyncProgress::Status::Complete)
        m_percentage = 100;
    else if (m_progress.GetStatus() == CEdSyncProgress::Status::Receiving && syncState > 0)
        m_percentage = std::clamp((syncState - 1) * 100 / CEdSysExDecoder::kSyncEndExpected, m_percentage, 100);
    UpdateSpokenTexts();
    if (result.resetSyncState)
        m_host.ResetSyncState();
    if (result.repaint)
        update();
    // ResultShown goes out with the first repaint the progress asks for, and only once.
    if (result.repaint && !m_resultSignalled) {
        m_resultSignalled = true;
        emit ResultShown();
    }
    if (result.endDialog) {
        m_timer.stop();
        accept();
    }
}

void CEdInitDlg::InstrumentLost()
{
    // Only a lost instrument during an already-started reception moves the result forward; before
    // the first show or after the result, nothing happens.
    if (m_started && !m_host.IsConnected() && m_progress.GetStatus() == CEdSyncProgress::Status::Receiving)
        Tick();
}

void CEdInitDlg::done(int result)
{
    // Every way of closing, not only the tick's accept, stops further ticks.
    m_timer.stop();
    QDialog::done(result);
}

void CEdInitDlg::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QPainter& p = dc.Painter();
    // Without a loaded background the texts are still painted.
    if (!m_background.IsNull())
        m_background.Draw(p, rect(), QRect(0, 0, m_background.GetWidth(), m_background.GetHeight()));
    const int w = width();
    p.setPen(Qt::white);
    p.setFont(EdUiFontPixels(15));
    p.drawText(QRect(10, 10, w, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QJX Editor"));
    p.setFont(EdUiFontPixels(12));
    // Painted in the same rectangle the status label occupies, so the accessible text lies over
    // it.
    p.drawText(QRect(20, 34, w - 30, 24), Qt::AlignRight | Qt::AlignVCenter, GetStatusText());
    p.setFont(EdUiFontPixels(10));
    p.drawText(QRect(0, 154, w - 10, 24), Qt::AlignRight | Qt::AlignVCenter, m_texts.value(3));
}
