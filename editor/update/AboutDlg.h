#pragma once

#include "EdHttpGet.h"
#include "EdImg.h"

#include <QBasicTimer>
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CEdAccessibleLabel;
class CEdFirmwareUpdate;
class CEdImgButton;
class CEdImgPicture;
class IEdAboutHost;

// The maintenance panel: the versions of the editor, the instrument's firmware and the driver,
// each with its update status and button, the owner's manual, and the start-up check setting.
// Borderless, 326 x 209, drawn on the skin's background; a click on the background closes it.
// It hosts the firmware update: the file is downloaded, played to the instrument through the
// MIDI library's sequencer, and its progress shown on the firmware row until the playback ends.
// Closing the dialog ends a playback that is still running.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 326;
    static constexpr int kHeight = 209;
    static constexpr int kProgressTimerId = 1026;
    static constexpr int kCheckTimerId = 1027;
    static constexpr int kManualButtonId = 2079;
    static constexpr int kEditorButtonId = 2080;
    static constexpr int kFirmwareButtonId = 2081;
    static constexpr int kDriverButtonId = 2082;
    static constexpr int kCheckBoxId = 2083;
    static constexpr int kFirmwareSeparatorId = 2085;
    static constexpr int kWarningPictureId = 2088;
    // The progress bar under the firmware row.
    static constexpr int kProgressBarY = 86;
    static constexpr int kProgressBarHeight = 11;
    static constexpr int kProgressTrackY = 91;
    static inline const QString kManualFileName = QStringLiteral("QJX_Editor_OM_DE_R100.pdf");
    static inline const QString kDoNotTurnOff = QStringLiteral("Do not turn off the QJX1...");

    // The text set; indexes into SetTexts' list.
    enum Text { UpdateAvailable = 0, UpToDate, Installing, CheckBoxLabel, Complete, Failed, Notice, Checking };
    static QStringList DefaultTexts();

    CAboutDlg(IEdAboutHost& host, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    //! Eight texts in the order of Text; missing ones stay as they were.
    void SetTexts(const QStringList& texts);

    //! Reports whether an update started, from the event loop once its download ended.
    using StartDone = std::function<void(bool started)>;
    //! Run by the update buttons; only one update runs in a dialog's life. The row says
    //! "Installing" while the download runs.
    virtual void OnUpdateButton(int id);
    virtual void StartSoftwareUpdate(StartDone done);
    virtual void StartDriverUpdate(StartDone done);
    //! Downloads the firmware file into the update folder and plays it to the instrument once it
    //! is ready; started when the playback started. Otherwise nothing was played, and the
    //! button's row says "Failed" and offers its button again.
    virtual void StartFirmwareUpdate(StartDone done);
    //! An update's start or the staged check has not reported yet.
    bool IsWaiting() const { return m_starting || m_checking; }
    virtual void StartProgressTimer();
    virtual void StopProgressTimer();
    //! One tick of the firmware progress (timer 1026), public so that tests step it by hand.
    virtual void OnProgressTimer();
    virtual void OnManual();
    virtual void OnCheckBox();
    //! One tick of the staged check (timer 1027), public so that tests step it by hand.
    virtual void OnCheckTimer();
    //! True while the firmware progress runs: the dialog then stays open on a click of its
    //! background and the check box does not change.
    virtual bool IsFirmwareUpdateRunning() const { return m_progressTimer.isActive(); }

    bool IsCheckTimerRunning() const { return m_checkTimer.isActive(); }
    bool IsCheckBoxChecked() const { return m_checkBoxState; }
    bool IsFooterShown() const { return m_footerFlag; }
    QString GetStatus(int row) const;
    QString GetEditorVersion() const { return m_editorVersion; }
    QString GetDriverVersion() const { return m_driverVersion; }
    //! The line the footer shows while Shift is held: "Check Sum 1A2B".
    QString GetCheckSumLine() const;
    CEdImgButton* Button(int id) const;
    //! The separator pictures (2084-2086) and the warning picture (2088).
    CEdImgPicture* Picture(int id) const;
    //! The firmware row's percentage while its progress runs, else -1.
    int GetFirmwarePercentage() const;
    //! A row as assistive technology reads it: "Editor, version 1.0.0, Your software is up to date".
    QString GetRowText(int row) const;
    //! The texts the dialog paints, held for assistive technology: the three rows, the firmware
    //! progress and the notice.
    CEdAccessibleLabel* RowLabel(int row) const;
    CEdAccessibleLabel* ProgressLabel() const { return m_progressLabel; }
    //! The update of the instrument's firmware; null when none was offered at the opening.
    const CEdFirmwareUpdate* FirmwareUpdate() const { return m_firmware.get(); }
    void SetDownloadLimits(const EdHttpLimits& limits) { m_downloadLimits = limits; }

    enum Row { EditorRow = 0, FirmwareRow = 1, DriverRow = 2 };

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void done(int result) override;

private:
    void CreateControls();
    void PlaceControls();
    void DrawRow(QPainter& painter, const QRect& row, const QString& label, const QString& version,
                 const QString& status, int percentage) const;
    void DrawProgressBar(QPainter& painter, int percentage) const;
    void ShowProgressPictures();
    //! Brings the labels for assistive technology in step with what is painted.
    void UpdateSpokenTexts();
    // Stops a playback of the firmware and lets its event manager go.
    void EndFirmwareUpdate();
    bool IsAnyUpdateStarted() const;
    void OnUpdateStarted(int id, bool started);
    void OnSoftwareChecked();

    IEdAboutHost& m_host;
    QStringList m_texts;
    CEdImg m_background;
    QString m_editorStatus;
    QString m_firmwareStatus;
    QString m_driverStatus;
    QString m_editorVersion;
    QString m_driverVersion;
    QBasicTimer m_checkTimer;
    // The running download, a child of the dialog; closing the dialog gives it up.
    QPointer<CEdHttpGet> m_download;
    bool m_starting = false;
    bool m_checking = false;
    QBasicTimer m_progressTimer;
    std::unique_ptr<CEdFirmwareUpdate> m_firmware;
    CEdImg m_progressFill;
    CEdImg m_progressTrack;
    qint32 m_elapsed = 0;
    qint32 m_lastStep = 0;
    qint32 m_armCount = 0;
    bool m_armed = false;
    bool m_footerFlag = false;
    bool m_checkBoxState = false;
    bool m_closed = false;
    EdHttpLimits m_downloadLimits;

    CEdImgButton* m_editorButton = nullptr;
    CEdImgButton* m_firmwareButton = nullptr;
    CEdImgButton* m_driverButton = nullptr;
    CEdImgButton* m_manualButton = nullptr;
    CEdImgButton* m_checkBox = nullptr;
    CEdImgPicture* m_separators[3] = {};
    CEdImgPicture* m_warning = nullptr;
    CEdAccessibleLabel* m_rowLabels[3] = {};
    CEdAccessibleLabel* m_progressLabel = nullptr;
    CEdAccessibleLabel* m_noticeLabel = nullptr;
};
