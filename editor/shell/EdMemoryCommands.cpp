/*
 * Carries out the footer's memory commands directly on the document and the link. Backups build
 * one section per user memory and write them with EdSaveMemoryFile, while restore, load and copy
 * each build a CEdLinkRestoreHost over the link and document for that one call. Paths come from a
 * function-local static chooser that SetFileChooser replaces for every instance, and it always
 * starts in the backup folder. Backups test the instrument before asking for a path, while restore
 * and load validate the file first, so a bad file is reported even with no instrument present.
 * Errors and results appear in one box, or in a message box when there is no window.
 */
#include "EdMemoryCommands.h"

#include "EdAppFolders.h"
#include "EdDeviceLink.h"
#include "EdDocument.h"
#include "EdLinkRestoreHost.h"
#include "EdMemoryFile.h"
#include "EdMemoryRestore.h"
#include "EdMemorySection.h"
#include "EdMessageBox.h"
#include "EdMessageDlg.h"
#include "EdRestoreResultText.h"
#include "LightBoxDlg.h"

#include <QFileDialog>

namespace {
const QString kFilter = QStringLiteral("SysEx files (*.syx)");

CEdMemoryCommands::FileChooser& Chooser()
{
    static CEdMemoryCommands::FileChooser chooser = [](QWidget* parent, bool save, const QString& folder) {
        // Without an injected chooser, the Qt save or open dialog is used, filtered to .syx files.
        return save ? QFileDialog::getSaveFileName(parent, QString(), folder, kFilter)
                    : QFileDialog::getOpenFileName(parent, QString(), folder, kFilter);
    };
    return chooser;
}
} // namespace

CEdMemoryCommands::CEdMemoryCommands(CEdDeviceLink& link, CEdDocument& document, QWidget* window)
    : m_link(link), m_document(document), m_window(window)
{}

// The result texts come first, then the heading and the close button's name; MakeResultBox indexes
// these last two as kCount and kCount + 1.
QStringList CEdMemoryCommands::DefaultTexts()
{
    return EdRestoreResultDefaultTexts() << QStringLiteral("User memories") << QStringLiteral("OK");
}

void CEdMemoryCommands::SetTexts(const QStringList& texts)
{
    const QStringList defaults = DefaultTexts();
    // A null or missing entry keeps its default, and entries beyond the defaults' count are
    // ignored.
    for (int i = 0; i < defaults.size(); ++i)
        m_texts[i] = texts.value(i).isNull() ? defaults[i] : texts[i];
}

std::unique_ptr<CEdMessageDlg> CEdMemoryCommands::MakeResultBox(const QString& text) const
{
    auto box = std::make_unique<CEdMessageDlg>(m_texts.value(EdRestoreText::kCount), text, m_window);
    box->SetCloseText(m_texts.value(EdRestoreText::kCount + 1));
    return box;
}

std::unique_ptr<CEdMessageDlg> CEdMemoryCommands::MakeResultBox(const CEdRestoreResult& result) const
{
    return MakeResultBox(EdRestoreResultText(result, m_texts.mid(0, EdRestoreText::kCount)));
}

// Without a window the result goes to a plain message box, since there is nothing to dim.
void CEdMemoryCommands::Report(const QString& text) const
{
    if (!m_window) {
        EdMessageBox(text);
        return;
    }
    EdRunModalOverLightBox(m_window, *MakeResultBox(text));
}

void CEdMemoryCommands::ReportResult(const CEdRestoreResult& result) const
{
    if (!m_window) {
        EdMessageBox(EdRestoreResultText(result, m_texts.mid(0, EdRestoreText::kCount)));
        return;
    }
    EdRunModalOverLightBox(m_window, *MakeResultBox(result));
}

void CEdMemoryCommands::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

QString CEdMemoryCommands::Choose(bool save) const
{
    return Chooser()(m_window, save, EdGetBackupFolder());
}

bool CEdMemoryCommands::Ready() const
{
    // The memories are read from, or written into, the instrument: it must be there and read.
    return m_link.EnsureDeviceReady();
}

void CEdMemoryCommands::BackUpAll(int)
{
    if (!Ready())
        return;
    // An empty path means the chooser was cancelled, and the command ends silently.
    const QString path = Choose(true);
    if (path.isEmpty())
        return;
    std::vector<CEdMemorySection> sections;
    // One section per user memory, numbered 0 to count - 1 in document order. With no user
    // memories, an empty list reaches EdSaveMemoryFile.
    for (int m = 0; m < m_document.GetUserMemoryCount(); ++m)
        sections.push_back(EdMakeMemorySection(m, *m_document.GetUserMemoryAt(m)));
    if (const QString error = EdSaveMemoryFile(path, sections); !error.isEmpty())
        Report(error);
}

void CEdMemoryCommands::SaveMemory(int memory)
{
    if (!Ready())
        return;
    const QString path = Choose(true);
    if (path.isEmpty())
        return;
    std::vector<CEdMemorySection> sections;
    // Only this memory's section is written. The pointer from GetUserMemoryAt is dereferenced
    // without a check, so memory must be a valid index.
    sections.push_back(EdMakeMemorySection(memory, *m_document.GetUserMemoryAt(memory)));
    if (const QString error = EdSaveMemoryFile(path, sections); !error.isEmpty())
        Report(error);
}

void CEdMemoryCommands::RestoreAll(int currentMemory)
{
    const QString path = Choose(false);
    if (path.isEmpty())
        return;
    // The whole file is checked before anything is sent.
    const CEdMemoryFile file = EdLoadMemoryFile(path);
    if (!file.IsValid()) {
        Report(file.error);
        return;
    }
    // A missing or unready instrument ends the command here without any message from this class.
    if (!Ready())
        return;
    // The host lives only for this command and joins the restore to the link and the document.
    CEdLinkRestoreHost host(m_link, m_document);
    ReportResult(EdRestoreMemories(host, file.sections, currentMemory));
}

void CEdMemoryCommands::LoadIntoMemory(int memory, int currentMemory)
{
    const QString path = Choose(false);
    if (path.isEmpty())
        return;
    const CEdMemoryFile file = EdLoadMemoryFile(path);
    if (!file.IsValid()) {
        Report(file.error);
        return;
    }
    // Loading fills one memory, so a file of several sections is refused with its count; a backup
    // of four memories gives "This file holds 4 memories; choose a file of one memory."
    if (file.sections.size() != 1) {
        Report(QStringLiteral("This file holds %1 memories; choose a file of one memory.").arg(file.sections.size()));
        return;
    }
    if (!Ready())
        return;
    CEdLinkRestoreHost host(m_link, m_document);
    ReportResult(EdLoadMemoryInto(host, file.sections.front(), memory, currentMemory));
}

void CEdMemoryCommands::CopyMemory(int from, int to, int currentMemory)
{
    // When the source and target are the same, or the instrument is not ready, nothing is done or
    // reported.
    if (from == to || !Ready())
        return;
    CEdLinkRestoreHost host(m_link, m_document);
    ReportResult(EdCopyMemory(host, from, to, currentMemory));
}
