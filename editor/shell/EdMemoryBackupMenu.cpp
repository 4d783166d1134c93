/*
 * Runs the footer's memory menu commands. Each command asks the shared file chooser for a path in
 * the backup folder, makes the instrument ready through the device link, hands the work to
 * CEdMemoryBackup and reports any error or result in one box. The chooser is a function-local
 * static, so SetFileChooser replaces it for every instance at once. Backups test the instrument
 * before asking for a file, while restores and loads read and check the file first and test the
 * instrument last. The texts from SetTexts supply both the result wording and the box's heading
 * and close button.
 */
#include "EdMemoryBackupMenu.h"

#include "EdAppFolders.h"
#include "EdDeviceLink.h"
#include "EdMessageBox.h"
#include "EdMessageDlg.h"
#include "EdRestoreResultText.h"
#include "LightBoxDlg.h"

#include <QFileDialog>

namespace {
const QString kFilter = QStringLiteral("SysEx files (*.syx)");

// Returns one chooser shared by every menu. It starts as the Qt save or open dialog filtered to
// .syx files and lives until the program exits.
CEdMemoryBackupMenu::FileChooser& Chooser()
{
    static CEdMemoryBackupMenu::FileChooser chooser = [](QWidget* parent, bool save, const QString& folder) {
        return save ? QFileDialog::getSaveFileName(parent, QString(), folder, kFilter)
                    : QFileDialog::getOpenFileName(parent, QString(), folder, kFilter);
    };
    return chooser;
}
} // namespace

CEdMemoryBackupMenu::CEdMemoryBackupMenu(CEdDeviceLink& link, CEdDocument& document, QWidget* window)
    : m_link(link), m_backup(link, document), m_window(window)
{}

QStringList CEdMemoryBackupMenu::DefaultTexts()
{
    return EdRestoreResultDefaultTexts() << QStringLiteral("User memories") << QStringLiteral("OK");
}

// Walks the defaults' length, so extra entries in texts are ignored. Missing or null entries fall
// back to the default, but an empty non-null string is kept; with texts {"A"}, only the first
// result text becomes "A".
void CEdMemoryBackupMenu::SetTexts(const QStringList& texts)
{
    const QStringList defaults = DefaultTexts();
    for (int i = 0; i < defaults.size(); ++i)
        m_texts[i] = texts.value(i).isNull() ? defaults[i] : texts[i];
}

std::unique_ptr<CEdMessageDlg> CEdMemoryBackupMenu::MakeResultBox(const QString& text) const
{
    // The heading is the entry just after the kCount result texts, and the close button's name is
    // the one after it, matching DefaultTexts' order.
    auto box = std::make_unique<CEdMessageDlg>(m_texts.value(EdRestoreText::kCount), text, m_window);
    box->SetCloseText(m_texts.value(EdRestoreText::kCount + 1));
    return box;
}

std::unique_ptr<CEdMessageDlg> CEdMemoryBackupMenu::MakeResultBox(const CEdRestoreResult& result) const
{
    // Only the first kCount texts go into the result wording, so the heading and close text never
    // appear in it.
    return MakeResultBox(EdRestoreResultText(result, m_texts.mid(0, EdRestoreText::kCount)));
}

void CEdMemoryBackupMenu::Report(const QString& text) const
{
    // Without a window there is nothing to dim, so the plain message box takes the box's place.
    if (!m_window) {
        EdMessageBox(text);
        return;
    }
    // The box is a temporary that lives until the modal run returns.
    EdRunModalOverLightBox(m_window, *MakeResultBox(text));
}

void CEdMemoryBackupMenu::ReportResult(const CEdRestoreResult& result) const
{
    if (!m_window) {
        EdMessageBox(EdRestoreResultText(result, m_texts.mid(0, EdRestoreText::kCount)));
        return;
    }
    EdRunModalOverLightBox(m_window, *MakeResultBox(result));
}

void CEdMemoryBackupMenu::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

QString CEdMemoryBackupMenu::Choose(bool save) const
{
    return Chooser()(m_window, save, EdGetBackupFolder());
}

bool CEdMemoryBackupMenu::Ready() const
{
    // The memories are read from, or written into, the instrument: it must be there and read.
    return m_link.EnsureDeviceReady();
}

// Writing a backup does not need the current memory.
void CEdMemoryBackupMenu::BackUpAll(int)
{
    if (!Ready())
        return;
    // An empty path means the chooser was cancelled, so nothing is written and nothing is
    // reported.
    if (const QString path = Choose(true); !path.isEmpty()) {
        if (const QString error = m_backup.SaveAll(path); !error.isEmpty())
            Report(error);
    }
}

void CEdMemoryBackupMenu::SaveMemory(int memory)
{
    if (!Ready())
        return;
    if (const QString path = Choose(true); !path.isEmpty()) {
        if (const QString error = m_backup.SaveMemory(memory, path); !error.isEmpty())
            Report(error);
    }
}

void CEdMemoryBackupMenu::RestoreAll(int currentMemory)
{
    const QString path = Choose(false);
    if (path.isEmpty())
        return;
    // The whole file is checked before anything is sent.
    const CEdMemoryFile file = CEdMemoryBackup::ReadForRestore(path);
    // A bad file is reported even when no instrument is present. If the instrument is not ready,
    // nothing further is reported here.
    if (!file.IsValid())
        Report(file.error);
    else if (Ready())
        ReportResult(m_backup.RestoreAll(file, currentMemory));
}

void CEdMemoryBackupMenu::LoadIntoMemory(int memory, int currentMemory)
{
    const QString path = Choose(false);
    if (path.isEmpty())
        return;
    const CEdMemoryFile file = CEdMemoryBackup::ReadForLoad(path);
    if (!file.IsValid())
        Report(file.error);
    else if (Ready())
        ReportResult(m_backup.LoadInto(file, memory, currentMemory));
}

// Copying a memory onto itself does nothing and reports nothing.
void CEdMemoryBackupMenu::CopyMemory(int from, int to, int currentMemory)
{
    if (from != to && Ready())
        ReportResult(m_backup.Copy(from, to, currentMemory));
}
