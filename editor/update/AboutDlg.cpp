/*
 * Runs the About dialog, which lists the editor, instrument firmware and driver versions, checks
 * once per program run for a newer editor, and starts one update at a time. The constructor reads
 * versions and flags from the host's update state, builds the controls and, if the check has not
 * run yet, starts the check timer. OnCheckTimer waits until armed, then calls CheckSoftwareUpdate
 * once, and OnSoftwareChecked updates the editor row. An update button sets its row to Installing
 * and starts a download, and the StartDone callback reaches OnUpdateStarted, which turns a failure
 * back into a retryable state. A firmware update then runs on the progress timer through the
 * firmware manager, which supplies the status, percentage and warning period. done and the
 * destructor end any firmware update and save the startup-check choice, with m_closed keeping it
 * from being saved twice.
 */
#include "AboutDlg.h"

#include "EdAppFolders.h"

#include "3PMemDC.h"
#include "EdAboutHost.h"
#include "EdAccessibleLabel.h"
#include "EdAccessibleTexts.h"
#include "EdFirmwareUpdate.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdMessageBox.h"
#include "EdMulDiv.h"
#include "EdShellOpen.h"
#include "EdUiFont.h"
#include "EdUpdateDownload.h"
#include "EdUpdateState.h"
#include "EdVersion.h"
#include "EdVersionProvider.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr unsigned kUpdateImage = 1058;
constexpr unsigned kManualImage = 1059;
constexpr unsigned kCheckBoxImage = 1060;
constexpr unsigned kSeparatorImage = 1061;
constexpr unsigned kWarningImage = 1063;
constexpr unsigned kProgressFillImage = 1093;
constexpr unsigned kProgressTrackImage = 1094;
constexpr unsigned kBackgroundImage = 1095;
// The period of both the check timer and the progress timer.
constexpr int kTickMs = 100;
constexpr int kRowHeight = 46;
constexpr int kFooterBottom = 180;
constexpr int kCheckBoxY = 186;
constexpr int kCheckBoxRightMargin = 146;

} // namespace

QStringList CAboutDlg::DefaultTexts()
{
    return {QStringLiteral("A new version is available"),
            QStringLiteral("Your software is up to date"),
            QStringLiteral("Installing new version..."),
            QStringLiteral("Check for updates on startup?"),
            QStringLiteral("Complete"),
            QStringLiteral("Failed"),
            QString(),
            QStringLiteral("Checking Update...")};
}

CAboutDlg::CAboutDlg(IEdAboutHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_host(host),
      m_texts(DefaultTexts()),
      m_downloadLimits(EdDownloadLimits())
{
    setWindowTitle(EdSpokenText(EdSpoken::AboutTitle));
    setFixedSize(kWidth, kHeight);
    m_background.LoadFromResource(kBackgroundImage);
    m_progressFill.LoadFromResource(kProgressFillImage);
    m_progressTrack.LoadFromResource(kProgressTrackImage);

    CEdUpdateState& updates = m_host.UpdateState();
    m_editorVersion = updates.Versions().GetProgramVersion();
    m_driverVersion = updates.Versions().GetDriverVersion();
    // Rows start with an empty status and show the available text only when the update state
    // already knows of an update.
    if (updates.IsSoftwareUpdateAvailable())
        m_editorStatus = m_texts[UpdateAvailable];
    if (updates.IsFirmwareUpdateAvailable())
        m_firmwareStatus = m_texts[UpdateAvailable];
    if (updates.IsDriverUpdateAvailable())
        m_driverStatus = m_texts[UpdateAvailable];
    m_checkBoxState = m_host.GetCheckUpdate();
    CreateControls();

    // The check runs once per program run. It is marked done at once, so a dialog opened later
    // skips it even if this one closes before the check finishes.
    if (!updates.IsUpdateCheckDone()) {
        // Starting at -100 makes the first tick bring the clock to 0.
        m_elapsed = -100;
        m_armCount = 0;
        m_lastStep = 0;
        m_checkTimer.start(kTickMs, this);
        updates.SetUpdateCheckDone(true);
    }
    // The firmware manager exists only when a firmware update is known, and every firmware path
    // tests for it.
    if (updates.IsFirmwareUpdateAvailable())
        m_firmware = std::make_unique<CEdFirmwareUpdate>(m_host.Instrument());
}

CAboutDlg::~CAboutDlg()
{
    // A dialog destroyed without done still stops a running firmware update.
    EndFirmwareUpdate();
    // done has already saved the choice if it set m_closed.
    if (!m_closed)
        m_host.SetCheckUpdate(m_checkBoxState);
}

void CAboutDlg::done(int result)
{
    m_checkTimer.stop();
    // A download still running is given up with its partial file.
    delete m_download;
    // Closing in any state ends the update: the sequencer must not go on playing from a manager
    // that is about to be destroyed.
    EndFirmwareUpdate();
    if (!m_closed) {
        m_closed = true;
        m_host.SetCheckUpdate(m_checkBoxState);
    }
    QDialog::done(result);
}

void CAboutDlg::EndFirmwareUpdate()
{
    // The manager is stopped before it is reset. StopProgressTimer then finds no manager and only
    // refreshes the pictures and the paint.
    if (m_firmware)
        m_firmware->Stop();
    m_firmware.reset();
    StopProgressTimer();
}

void CAboutDlg::SetTexts(const QStringList& texts)
{
    // A status already showing a text of the set follows the new set.
    for (QString* status : {&m_editorStatus, &m_firmwareStatus, &m_driverStatus})
        if (*status == m_texts[UpdateAvailable] && !texts.value(UpdateAvailable).isEmpty())
            *status = texts.value(UpdateAvailable);
    // Only indices present in both lists are copied. A shorter list keeps the remaining old texts,
    // extra entries are ignored, and an empty entry does replace its text.
    for (int i = 0; i < m_texts.size() && i < texts.size(); ++i)
        m_texts[i] = texts[i];
    m_checkBox->setAccessibleName(m_texts[CheckBoxLabel]);
    UpdateSpokenTexts();
    // The running firmware manager gets the same texts, with the do-not-turn-off notice kept as it
    // is.
    if (m_firmware) {
        CEdFirmwareUpdate::Texts firmwareTexts;
        firmwareTexts.installing = m_texts[Installing];
        firmwareTexts.upToDate = m_texts[UpToDate];
        firmwareTexts.failed = m_texts[Failed];
        firmwareTexts.doNotTurnOff = kDoNotTurnOff;
        m_firmware->SetTexts(firmwareTexts);
    }
    update();
}

void CAboutDlg::CreateControls()
{
    const CEdUpdateState& updates = m_host.UpdateState();
    // Every button routes its click through one lambda by id. The manual and the check box have
    // their own handlers, and any other id is treated as an update button.
    auto makeButton = [this](unsigned image, int frames, int id, const char* name) {
        auto* button = new CEdImgButton(this);
        button->LoadImages(image, frames);
        button->resize(button->sizeHint());
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            if (id == kManualButtonId)
                OnManual();
            else if (id == kCheckBoxId)
                OnCheckBox();
            else
                OnUpdateButton(id);
        });
        return button;
    };
    m_editorButton = makeButton(kUpdateImage, 3, kEditorButtonId, "EditorUpdateButton");
    m_firmwareButton = makeButton(kUpdateImage, 3, kFirmwareButtonId, "FirmwareUpdateButton");
    m_driverButton = makeButton(kUpdateImage, 3, kDriverButtonId, "DriverUpdateButton");
    m_manualButton = makeButton(kManualImage, 3, kManualButtonId, "ManualButton");
    m_checkBox = makeButton(kCheckBoxImage, 2, kCheckBoxId, "StartupCheckBox");
    // A two-state switch that starts at the saved startup-check choice.
    m_checkBox->SetSwitch(true);
    m_checkBox->SetActive(m_checkBoxState);
    m_checkBox->setAccessibleName(m_texts[CheckBoxLabel]);
    // Image-only buttons: named (and tipped) by what they do.
    for (auto [button, spoken] :
         {std::pair{m_editorButton, EdSpoken::UpdateEditor}, std::pair{m_firmwareButton, EdSpoken::UpdateFirmware},
          std::pair{m_driverButton, EdSpoken::UpdateDriver}, std::pair{m_manualButton, EdSpoken::OwnersManual}})
        button->setToolTip(EdSpokenText(spoken));

    for (CEdImgPicture*& separator : m_separators) {
        separator = new CEdImgPicture(this);
        separator->LoadImage(kSeparatorImage);
        separator->SetDecoration(true);
    }
    for (int row = 0; row < 3; ++row) {
        m_rowLabels[row] = new CEdAccessibleLabel(this);
        m_rowLabels[row]->setObjectName(QStringLiteral("row%1").arg(row));
    }
    m_progressLabel = new CEdAccessibleLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("firmwareProgress"));
    m_progressLabel->setAccessibleName(EdSpokenText(EdSpoken::SyncProgress));
    m_progressLabel->SetProgress(0);
    m_progressLabel->hide();
    m_noticeLabel = new CEdAccessibleLabel(this);
    m_noticeLabel->setObjectName(QStringLiteral("notice"));
    m_warning = new CEdImgPicture(this);
    m_warning->LoadImage(kWarningImage);
    m_warning->setAccessibleName(kDoNotTurnOff);
    m_warning->resize(m_warning->sizeHint());
    m_warning->hide();

    // Each update button shows only while its update is available.
    m_editorButton->setVisible(updates.IsSoftwareUpdateAvailable());
    // A driver update brings its own firmware: the firmware button waits for it.
    m_firmwareButton->setVisible(updates.IsFirmwareUpdateAvailable() && !updates.IsDriverUpdateAvailable());
    m_driverButton->setVisible(updates.IsDriverUpdateAvailable());
    // Placement depends on the sizes set above, and UpdateSpokenTexts needs the labels created
    // here.
    PlaceControls();
    UpdateSpokenTexts();
}

QString CAboutDlg::GetRowText(int row) const
{
    QString label, version, status;
    switch (row) {
    case EditorRow:
        label = QStringLiteral("Editor");
        version = m_editorVersion;
        status = m_editorStatus;
        break;
    case FirmwareRow:
        label = QStringLiteral("QJX1");
        version = m_host.Instrument().GetFirmwareVersion();
        status = m_firmwareStatus;
        break;
    case DriverRow:
        label = QStringLiteral("Driver");
        version = m_driverVersion;
        status = m_driverStatus;
        break;
    default:
        return {};
    }
    // Builds the row's accessible text: the label, "version" with the version, then the status if
    // there is one, joined by commas.
    QStringList parts{label, QStringLiteral("version ") + version};
    if (!status.isEmpty())
        parts << status;
    return parts.join(QStringLiteral(", "));
}

CEdAccessibleLabel* CAboutDlg::RowLabel(int row) const
{
    // Only rows 0-2 have labels; any other row gives null.
    return row >= 0 && row < 3 ? m_rowLabels[row] : nullptr;
}

void CAboutDlg::UpdateSpokenTexts()
{
    // Does nothing until CreateControls has built the labels.
    if (!m_noticeLabel)
        return;
    for (int row = 0; row < 3; ++row) {
        // Invisible labels laid over each drawn row carry the row's text for assistive tools, and
        // they are refreshed on every call.
        m_rowLabels[row]->setGeometry(0, kRowHeight * row, width(), kRowHeight);
        m_rowLabels[row]->SetText(GetRowText(row));
    }
    const int percentage = GetFirmwarePercentage();
    m_progressLabel->setGeometry(0, kProgressBarY, width(), kProgressBarHeight);
    // The progress label is shown only while a firmware update reports a percentage.
    m_progressLabel->setVisible(percentage >= 0);
    if (percentage >= 0)
        m_progressLabel->SetProgress(percentage);
    m_noticeLabel->setGeometry(0, 3 * kRowHeight, width(), kFooterBottom - 3 * kRowHeight);
    m_noticeLabel->SetText(m_texts[Notice]);
    m_noticeLabel->setVisible(!m_texts[Notice].isEmpty());
}

void CAboutDlg::PlaceControls()
{
    const int w = width();
    // The three update buttons sit at the right edge, one per row, at y 8, 54 and 100.
    m_editorButton->move(w - m_editorButton->width(), 8);
    m_firmwareButton->move(w - m_firmwareButton->width(), 54);
    m_driverButton->move(w - m_driverButton->width(), 100);
    for (int i = 0; i < 3; ++i) {
        // Each separator sits on the bottom edge of its row and is at least one pixel tall.
        const int bottom = kRowHeight * (i + 1);
        const int h = std::max(1, m_separators[i]->sizeHint().height());
        m_separators[i]->setGeometry(0, bottom - h, w, h);
    }
    m_warning->move(w - 40 - m_warning->width(), 54);
    m_manualButton->move(0, kFooterBottom - m_manualButton->height());
    m_checkBox->move(w - kCheckBoxRightMargin - m_checkBox->width(), kCheckBoxY);
}

CEdImgPicture* CAboutDlg::Picture(int id) const
{
    // The separators are numbered down the rows, the firmware row's in the middle.
    const int separator = id - kFirmwareSeparatorId + 1;
    // The firmware separator id maps to index 1, the id below it to 0 and the id above it to 2.
    // Other ids give null unless they are the warning's.
    if (separator >= 0 && separator < 3)
        return m_separators[separator];
    return id == kWarningPictureId ? m_warning : nullptr;
}

CEdImgButton* CAboutDlg::Button(int id) const
{
    switch (id) {
    case kEditorButtonId:
        return m_editorButton;
    case kFirmwareButtonId:
        return m_firmwareButton;
    case kDriverButtonId:
        return m_driverButton;
    case kManualButtonId:
        return m_manualButton;
    case kCheckBoxId:
        return m_checkBox;
    default:
        return nullptr;
    }
}

QString CAboutDlg::GetStatus(int row) const
{
    switch (row) {
    case EditorRow:
        return m_editorStatus;
    case FirmwareRow:
        return m_firmwareStatus;
    case DriverRow:
        return m_driverStatus;
    default:
        return {};
    }
}

QString CAboutDlg::GetCheckSumLine() const
{
    return QStringLiteral("Check Sum %1").arg(m_host.Instrument().GetCheckSum());
}

bool CAboutDlg::IsAnyUpdateStarted() const
{
    const QString& installing = m_texts[Installing];
    // An update counts as started while any row shows Installing, or while the firmware row shows
    // the do-not-turn-off notice, which the firmware manager can report as its status.
    return m_editorStatus == installing || m_firmwareStatus == installing || m_driverStatus == installing ||
           m_firmwareStatus == kDoNotTurnOff;
}

void CAboutDlg::OnUpdateButton(int id)
{
    // Only one update runs at a time, so a click while another has started does nothing.
    if (IsAnyUpdateStarted())
        return;
    // Any id other than the editor or firmware id is taken as the driver row; only the three
    // update buttons reach this.
    QString* status = id == kEditorButtonId     ? &m_editorStatus
                      : id == kFirmwareButtonId ? &m_firmwareStatus
                                                : &m_driverStatus;
    *status = m_texts[Installing];
    UpdateSpokenTexts();
    // Paints at once rather than queueing, so Installing is on screen before the start calls
    // below.
    repaint();
    if (CEdImgButton* button = Button(id))
        button->hide();
    m_starting = true;
    // The callback may run after the dialog is gone, and the guarded pointer turns it into a no-op
    // then.
    const QPointer<CAboutDlg> self(this);
    auto report = [self, id](bool started) {
        if (CAboutDlg* dialog = self.data())
            dialog->OnUpdateStarted(id, started);
    };
    switch (id) {
    case kEditorButtonId:
        // Restarts the blink clock used for the editor row's status.
        m_elapsed = -100;
        StartSoftwareUpdate(report);
        break;
    case kFirmwareButtonId:
        StartFirmwareUpdate(report);
        break;
    case kDriverButtonId:
        StartDriverUpdate(report);
        break;
    default:
        break;
    }
}

void CAboutDlg::OnUpdateStarted(int id, bool started)
{
    // An update that never started (no download, no ready instrument, a file that does not load)
    // says so and may be tried again, instead of showing "Installing" with nothing running.
    m_starting = false;
    if (started)
        return;
    QString& status = id == kEditorButtonId     ? m_editorStatus
                      : id == kFirmwareButtonId ? m_firmwareStatus
                                                : m_driverStatus;
    // A failed start shows Failed, and the button hidden by OnUpdateButton comes back so the
    // update can be tried again.
    status = m_texts[Failed];
    if (CEdImgButton* button = Button(id))
        button->show();
    update();
}

void CAboutDlg::StartSoftwareUpdate(StartDone done)
{
    // The returned download is kept so that done can delete it if the dialog closes first.
    m_download = EdStartUpdate(m_host.UpdateState().GetSoftwareUpdateUrl(), this, std::move(done), m_downloadLimits);
}

void CAboutDlg::StartDriverUpdate(StartDone done)
{
    m_download = EdStartUpdate(m_host.UpdateState().GetDriverUpdateUrl(), this, std::move(done), m_downloadLimits);
}

void CAboutDlg::StartFirmwareUpdate(StartDone done)
{
    // Without a firmware manager, the URL is not even asked for.
    const QString url = m_firmware ? m_host.UpdateState().GetFirmwareUpdateUrl() : QString();
    if (url.isEmpty()) {
        // Failure is reported from the event loop rather than at once, so OnUpdateStarted runs
        // after OnUpdateButton has returned, just as it does after a real download.
        QTimer::singleShot(0, this, [done = std::move(done)] { done(false); });
        return;
    }
    m_download = EdDownloadFile(
        url, this,
        [this, done = std::move(done)](const QString& path) {
            // The instrument must be ready, the file must load; then it plays. The update may
            // have ended with the dialog's close while the download ran.
            if (path.isEmpty() || !m_firmware || !m_firmware->Start(path)) {
                done(false);
                return;
            }
            m_firmwareButton->hide();
            StartProgressTimer();
            done(true);
        },
        m_downloadLimits);
}

void CAboutDlg::StartProgressTimer()
{
    // Restarting never leaves two timers running, and with no manager nothing starts.
    m_progressTimer.stop();
    if (!m_firmware)
        return;
    // The engine counts its periods from the start of the playback; the row's colour follows.
    if (!m_firmware->IsProgressRunning())
        m_firmware->StartProgress();
    // The elapsed time and status come from the manager before the first paint, so the first frame
    // already matches it.
    m_elapsed = m_firmware->GetElapsedMs();
    m_firmwareStatus = m_firmware->GetStatus();
    ShowProgressPictures();
    update();
    m_progressTimer.start(kTickMs, this);
}

void CAboutDlg::StopProgressTimer()
{
    m_progressTimer.stop();
    if (m_firmware)
        m_firmware->StopProgress();
    ShowProgressPictures();
    update();
}

void CAboutDlg::OnProgressTimer()
{
    // A tick that was already queued when the timer stopped, or that arrives after the manager
    // ended, is ignored.
    if (!m_progressTimer.isActive() || !m_firmware)
        return;
    m_elapsed += kTickMs;
    // Each tick advances the firmware manager. When it reports stopped, the timer ends and the
    // pictures return to their idle state.
    const CEdFirmwareUpdate::TickResult result = m_firmware->Tick();
    m_firmwareStatus = m_firmware->GetStatus();
    if (result.stopped) {
        StopProgressTimer();
        return;
    }
    ShowProgressPictures();
    // The status, the percentage and the bar under the row.
    update(QRect(0, kRowHeight, width(), kProgressBarY + kProgressBarHeight - kRowHeight));
}

void CAboutDlg::ShowProgressPictures()
{
    const bool running = IsFirmwareUpdateRunning();
    // While firmware installs, the firmware row's separator is hidden. The warning picture shows
    // only during the manager's warning period.
    Picture(kFirmwareSeparatorId)->setVisible(!running);
    m_warning->setVisible(running && m_firmware && m_firmware->IsWarningPeriod());
}

int CAboutDlg::GetFirmwarePercentage() const
{
    // A value of -1 means no bar, and paintEvent and UpdateSpokenTexts then hide the percentage,
    // the bar and the progress label.
    return IsFirmwareUpdateRunning() && m_firmware ? m_firmware->GetPercentage() : -1;
}

void CAboutDlg::OnManual()
{
    QString folder = m_host.UpdateState().Versions().GetModuleFolder();
    // Installed, the manual lies with the program's data rather than beside the program.
    const QString dataFolder = EdGetProgramDataFolder() + QLatin1Char('/');
    // The program's own folder is preferred. The data folder is used only when the file is missing
    // beside the program and present there.
    if (!QFileInfo::exists(folder + kManualFileName) && QFileInfo::exists(dataFolder + kManualFileName))
        folder = dataFolder;
    const int result = EdShellOpen(folder + kManualFileName);
    // A result above 32 counts as opened. Otherwise an error message is shown when one is known,
    // and then the folder itself is opened on the desktop.
    if (result > 32)
        return;
    if (EdShellOpenHasMessage(result))
        EdMessageBox(EdShellOpenErrorText(result));
    EdOpenWithDesktop(folder);
}

void CAboutDlg::OnCheckBox()
{
    // The choice is locked while firmware installs, and it is stored with the host only at close.
    if (IsFirmwareUpdateRunning())
        return;
    m_checkBoxState = !m_checkBoxState;
    m_checkBox->SetActive(m_checkBoxState);
    m_checkBox->update();
}

void CAboutDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_checkTimer.timerId())
        OnCheckTimer();
    else if (event->timerId() == m_progressTimer.timerId())
        OnProgressTimer();
    else
        QDialog::timerEvent(event);
    // The accessible labels are refreshed after every timer event, so they match what the tick
    // just changed.
    UpdateSpokenTexts();
}

void CAboutDlg::OnCheckTimer()
{
    if (!m_checkTimer.isActive())
        return;
    m_elapsed += kTickMs;
    // m_elapsed starts at -100, so the ticks read 0, 100, 200 and so on. With the startup check
    // on, m_armCount grows from the first tick and arms on the 7th (600 > 500), so the 8th tick,
    // about 800 ms in, starts the check. With it off, counting starts at the 3rd tick (200 > 100)
    // and the check starts on the 10th.
    if (!m_armed) {
        if (m_host.GetCheckUpdate() || m_elapsed > 100) {
            if (m_armCount > 500)
                m_armed = true;
            m_armCount += 100;
        }
        return;
    }
    // The check waits on the network: no tick may start it a second time meanwhile.
    m_checkTimer.stop();
    CEdUpdateState& updates = m_host.UpdateState();
    // If the check is already done or there is no editor version to compare, the timer simply ends
    // and the row keeps its status.
    if (updates.IsSoftwareCheckDone() || m_editorVersion.isEmpty()) {
        update();
        return;
    }
    m_checking = true;
    const QPointer<CAboutDlg> self(this);
    // The result flag is ignored; OnSoftwareChecked reads the outcome from the update state.
    updates.CheckSoftwareUpdate([self, &updates](bool) {
        // Done for the program's run even when the dialog closed meanwhile.
        updates.SetSoftwareCheckDone(true);
        if (self)
            self->OnSoftwareChecked();
    });
    update();
}

void CAboutDlg::OnSoftwareChecked()
{
    m_checking = false;
    const CEdUpdateState& updates = m_host.UpdateState();
    m_lastStep = m_elapsed;
    // A previous status such as Failed or an earlier available text is cleared, but an editor
    // update in progress keeps Installing.
    if (m_editorStatus != m_texts[Installing])
        m_editorStatus.clear();
    if (updates.IsSoftwareUpdateAvailable() &&
        CompareVersion(m_editorVersion, updates.GetLatestSoftwareVersion()) != 0 && !IsAnyUpdateStarted()) {
        m_editorStatus = m_texts[UpdateAvailable];
        m_editorButton->show();
    }
    update();
}

void CAboutDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A left click anywhere closes the dialog, except during a firmware update; the click is
        // consumed either way.
        if (!IsFirmwareUpdateRunning())
            accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    // The dialog holds the focus until the user tabs to a button; left to Qt, activation hands
    // it to the first button, and a Return meant to dismiss would open the manual.
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void CAboutDlg::keyPressEvent(QKeyEvent* event)
{
    // Holding Shift shows the checksum line in the footer.
    const bool shift = event->key() == Qt::Key_Shift || (event->modifiers() & Qt::ShiftModifier);
    if (shift && !m_footerFlag) {
        m_footerFlag = true;
        update();
    }
    QDialog::keyPressEvent(event);
}

void CAboutDlg::keyReleaseEvent(QKeyEvent* event)
{
    // Releasing another key while Shift is still held keeps the line; releasing Shift itself hides
    // it.
    const bool shiftHeld = event->key() != Qt::Key_Shift && (event->modifiers() & Qt::ShiftModifier);
    if (m_footerFlag && !shiftHeld) {
        m_footerFlag = false;
        update();
    }
    QDialog::keyReleaseEvent(event);
}

void CAboutDlg::DrawRow(QPainter& p, const QRect& row, const QString& label, const QString& version,
                        const QString& status, int percentage) const
{
    const int w = row.width();
    const int h = row.height();
    // The label takes a quarter of the row's width at the top left, with the version on the line
    // below.
    const QRect labelBox(row.left() + 8, row.top() + 7, w / 4, h / 2 - 7);
    p.setPen(Qt::black);
    p.setFont(EdUiFontPixels(12));
    p.drawText(labelBox, Qt::AlignLeft | Qt::AlignTop, label);
    p.setFont(EdUiFontPixels(10));
    const int versionTop = labelBox.bottom() + 1;
    p.drawText(QRect(labelBox.left(), versionTop, w / 4 + 40, h / 2), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("version ") + version);
    if (percentage >= 0)
        p.drawText(QRect(row.right() + 1 - 6 - w / 4, versionTop, w / 4, h / 2), Qt::AlignRight | Qt::AlignTop,
                   QString::asprintf("%d", percentage) + QLatin1Char('%'));
    // The status blinks red every other two seconds while a timer runs.
    const qint32 elapsed = IsFirmwareUpdateRunning() && m_firmware ? m_firmware->GetElapsedMs() : m_elapsed;
    // The status is black for 0-1999 ms, red for 2000-3999, and so on. At the initial -100 the
    // quotient is 0, so it starts black. During a firmware update the manager's clock drives the
    // blink.
    p.setPen((elapsed / 2000) % 2 == 0 ? QColor(Qt::black) : QColor::fromRgba(0xFFFF0000));
    p.setFont(EdUiFontPixels(12));
    p.drawText(QRect(row.left() + 8 + w / 4 + 8, row.top() + 14, w / 2, h - 14), Qt::AlignLeft | Qt::AlignTop, status);
}

void CAboutDlg::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QPainter& p = dc.Painter();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (!m_background.IsNull())
        m_background.Draw(p, rect(), QRect(0, 0, m_background.GetWidth(), m_background.GetHeight()));
    const int w = width();
    const int percentage = GetFirmwarePercentage();
    // The rows are drawn from the same fields as their accessible labels, one kRowHeight each, and
    // only the firmware row carries a percentage.
    DrawRow(p, QRect(0, 0, w, kRowHeight), QStringLiteral("Editor"), m_editorVersion, m_editorStatus, -1);
    DrawRow(p, QRect(0, kRowHeight, w, kRowHeight), QStringLiteral("QJX1"), m_host.Instrument().GetFirmwareVersion(),
            m_firmwareStatus, percentage);
    DrawRow(p, QRect(0, 2 * kRowHeight, w, kRowHeight), QStringLiteral("Driver"), m_driverVersion, m_driverStatus, -1);
    if (percentage >= 0)
        DrawProgressBar(p, percentage);

    const QRect footer(0, 3 * kRowHeight, w, kFooterBottom - 3 * kRowHeight);
    const int third = footer.height() / 3;
    // The footer below the three rows is split in thirds. The notice fills the bottom third,
    // right-aligned, and the checksum line takes the third above it while Shift is held.
    const QRect noticeBox(footer.left(), footer.bottom() + 1 - third, w - 3, third);
    p.setPen(Qt::black);
    p.setFont(EdUiFontPixels(8));
    p.drawText(noticeBox, Qt::AlignRight | Qt::AlignVCenter, m_texts[Notice]);
    if (m_footerFlag)
        p.drawText(noticeBox.translated(0, -third), Qt::AlignRight | Qt::AlignVCenter, GetCheckSumLine());

    p.setPen(Qt::white);
    p.setFont(EdUiFontPixels(10));
    const QRect box = m_checkBox->geometry();
    // The check box's caption sits to its left, right-aligned, and reaches 10 pixels above the
    // box.
    p.drawText(QRect(0, box.top() - 10, box.left() - 4, box.height() + 10), Qt::AlignRight | Qt::AlignBottom,
               m_texts[CheckBoxLabel]);
}

void CAboutDlg::DrawProgressBar(QPainter& p, int percentage) const
{
    const int w = width();
    // The bar fills width times percent over 100, clamped to the width: 40% of 300 pixels fills
    // 120.
    const int filled = std::clamp(MulDiv(w, percentage, 100), 0, w);
    if (!m_progressFill.IsNull() && filled > 0)
        m_progressFill.Draw(p, QRect(0, kProgressBarY, filled, kProgressBarHeight),
                            QRect(0, 0, m_progressFill.GetWidth(), m_progressFill.GetHeight()));
    // The rest of the width gets a 1-pixel track line at kProgressTrackY.
    if (!m_progressTrack.IsNull() && filled < w)
        m_progressTrack.Draw(p, QRect(filled, kProgressTrackY, w - filled, 1),
                             QRect(0, 0, m_progressTrack.GetWidth(), m_progressTrack.GetHeight()));
}
