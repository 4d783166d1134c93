#pragma once

#include <QString>

#include <memory>

// A file written beside its target and put in the target's place only once every byte is on
// the disk (flushed by the system's own call), in one atomic rename; until then, and on any
// failure, the target is as it was and nothing is left beside it. A link named as the target is
// written through. The platform folders implement it; errors are texts for the user, a full
// disk named as such.
class CEdDurableFile
{
public:
    explicit CEdDurableFile(const QString& target);
    // Drops an uncommitted write.
    ~CEdDurableFile();
    CEdDurableFile(const CEdDurableFile&) = delete;
    CEdDurableFile& operator=(const CEdDurableFile&) = delete;

    bool Open(QString& error);
    bool Write(const char* data, qint64 size, QString& error);
    // Flushed, checked for the size written, then in the target's place.
    bool Commit(QString& error);
    void Cancel();
    bool IsOpen() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

// The sentence for a write that found no room.
inline QString EdDiskFullText()
{
    return QStringLiteral("the disk is full");
}
