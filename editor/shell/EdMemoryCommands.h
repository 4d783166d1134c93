#pragma once

#include <QString>

#include <functional>

class CEdDeviceLink;
class CEdDocument;
class QWidget;

// The footer's memory menu: back up, restore, save, load and copy user memories, with the file
// choosers starting in Documents/QJX Editor/Backups and one message with the result.
class CEdMemoryCommands
{
public:
    // Asks for a file to write (true) or read (false), starting at `folder`; empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& folder)>;

    CEdMemoryCommands(CEdDeviceLink& link, CEdDocument& document, QWidget* window);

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

    CEdDeviceLink& m_link;
    CEdDocument& m_document;
    QWidget* m_window;
};
