// The statements' work tables in the user's work database: created from the seeded
// definitions when they are missing; an existing table is used as it is.
#pragma once

#include "LocalDb.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mirt::chrono {

// `table` as the seeded work database defines it (HR1DOC, HR7SMET, ...).
bool CreateWorkTable(const QSqlDatabase &work, const QString &table, QString *error);

// The lines of a work table in the order they were written, their `columns`; with a valid
// `key` only those whose `keyColumn` equals it. `take` returns false to stop. A read that
// fails, also in the middle of the lines, is told in `error`.
bool ReadWorkLines(const QSqlDatabase &work, const QString &table, const QStringList &columns,
                   const QString &keyColumn, const QVariant &key,
                   const std::function<bool(const QVariantList &)> &take, QString *error);

// A text as the server groups it: trailing blanks do not count.
inline QStringView WithoutTrailingBlanks(QStringView s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}
inline bool SameAsServer(QStringView a, QStringView b)
{
    return a == b || WithoutTrailingBlanks(a) == WithoutTrailingBlanks(b);
}

// A document's columns as the document lists store them, from position `first`: Tip, Name,
// Nomer, Data (ISO), Arc, ArcNumb, Suma.
template <class Doc> void BindDocColumns(local::BulkInsert &put, int first, const Doc &d)
{
    int i = first;
    for (const QString *t : {&d.type, &d.text, &d.numb})
        put.bind(i++, local::NotNull(*t));
    put.bind(i++, local::NotNull(d.date.toString(Qt::ISODate)));
    for (const QString *t : {&d.arc, &d.arcn})
        put.bind(i++, local::NotNull(*t));
    put.bind(i, d.suma);
}

// Lines written by a thread of their own while the caller reads the next ones, so that reading
// the ledger and writing the work tables overlap. The lines go over in batches
// through a short queue: only a few batches are held, whatever the number of lines. The
// caller does not touch the work connection until Finish; `write` must not copy the lines'
// texts. The batches written come back to the
// caller to be emptied, so that the lines' texts are let go by the thread that made them.
template <class Line> class TLineWriter
{
public:
    // Binds and runs one line; false with the reason when it could not be written.
    using Write = std::function<bool(const Line &line, QString *error)>;

    explicit TLineWriter(Write write) : mWrite(std::move(write)), mThread([this] { Run(); })
    {
    }
    ~TLineWriter() { Finish(nullptr); }
    TLineWriter(const TLineWriter &) = delete;
    TLineWriter &operator=(const TLineWriter &) = delete;

    // False once a line could not be written (Finish tells why).
    bool Add(Line line)
    {
        mBatch.push_back(std::move(line));
        return mBatch.size() < kBatch ? !mFailed.load() : Push();
    }
    // Writes the lines left and waits for the writer; false with the failure of a line.
    bool Finish(QString *error)
    {
        if (mThread.joinable()) {
            Push();
            {
                std::lock_guard lock(mMutex);
                mDone = true;
            }
            mChanged.notify_all();
            mThread.join();
        }
        if (error && !mError.isEmpty())
            *error = mError;
        return mError.isEmpty();
    }

private:
    static constexpr size_t kBatch = 2048, kQueued = 4;

    bool Push()
    {
        std::vector<Line> next;
        {
            std::unique_lock lock(mMutex);
            mChanged.wait(lock, [this] { return mQueue.size() < kQueued || mFailed.load(); });
            if (!mFailed.load() && !mBatch.empty())
                mQueue.push_back(std::move(mBatch));
            if (!mWritten.empty()) {
                next = std::move(mWritten.front());
                mWritten.pop_front();
            }
        }
        mChanged.notify_all();
        next.clear();
        mBatch = std::move(next);
        return !mFailed.load();
    }
    void Run()
    {
        for (;;) {
            std::vector<Line> batch;
            {
                std::unique_lock lock(mMutex);
                mChanged.wait(lock, [this] { return !mQueue.empty() || mDone; });
                if (mQueue.empty())
                    return;
                batch = std::move(mQueue.front());
                mQueue.pop_front();
            }
            mChanged.notify_all();
            bool written = true;
            QString error;
            for (const Line &l : batch)
                if (!(written = mWrite(l, &error)))
                    break;
            {
                std::lock_guard lock(mMutex);
                mWritten.push_back(std::move(batch));
                if (!written) {
                    mError = error;
                    mFailed = true;
                }
            }
            mChanged.notify_all();
            if (!written)
                return;
        }
    }

    Write mWrite;
    std::vector<Line> mBatch; // being filled by the caller
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<std::vector<Line>> mQueue, mWritten; // to write; written, to be emptied
    bool mDone = false;
    std::atomic<bool> mFailed = false;
    QString mError; // set by the writer, read after it ended
    std::thread mThread; // started last, with everything it uses made
};

} // namespace mirt::chrono
