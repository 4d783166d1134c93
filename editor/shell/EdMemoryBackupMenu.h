#pragma once

#include "EdMemoryBackup.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CEdDeviceLink;
class CEdDocument;
class CEdMessageDlg;
class QWidget;

// The footer's memory menu over CEdMemoryBackup: the file choosers starting in
// Documents/QJX Editor/Backups, the instrument made ready, and one result box.
class CEdMemoryBackupMenu
{
public:
    // Asks for a file to write (true) or read (false), starting at `folder`; empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& folder)>;

    CEdMemoryBackupMenu(CEdDeviceLink& link, CEdDocument& document, QWidget* window);

    // The result texts (EdRestoreResultText.h's order), then the result box's heading and the
    // name of its close button; a null text keeps the default.
    static QStringList DefaultTexts();
    void SetTexts(const QStringList& texts);
    // The box that tells the player a result, in the texts set, for the caller to run.
    std::unique_ptr<CEdMessageDlg> MakeResultBox(const QString& text) const;
    std::unique_ptr<CEdMessageDlg> MakeResultBox(const CEdRestoreResult& result) const;

    void BackUpAll(int currentMemory);
    void RestoreAll(int currentMemory);
    void SaveMemory(int memory);
    void LoadIntoMemory(int memory, int currentMemory);
    void CopyMemory(int from, int to, int currentMemory);

    // Tests answer the file chooser themselves.
    static void SetFileChooser(FileChooser chooser);

private:
    QString Choose(bool save) const;
    bool Ready() const;
    // The result box over the dimmed window; the message-box function without a window.
    void Report(const QString& text) const;
    void ReportResult(const CEdRestoreResult& result) const;

    CEdDeviceLink& m_link;
    CEdMemoryBackup m_backup;
    QWidget* m_window;
    QStringList m_texts = DefaultTexts();
};
