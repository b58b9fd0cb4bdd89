// Archive and restore on a real embedded database: the round trip, the archives refused, the
// restores that fail and leave the current database in place and connected.
#include "ArcLoad.h"
#include "ArcSave.h"
#include "DbFiles.h"
#include "FbFixture.h"
#include "FbServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mirt::service;
using mirt::test::FbDatabase;

namespace {

// A ZIP archive with the given entries (name -> contents).
void MakeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    // The last argument 0 of zip_source_buffer leaves the buffer with the caller, and libzip reads
    // it as late as zip_close. The bytes must therefore outlive the loop; `keep` holds a reference
    // to the shared data of each array until the archive is written.
    QList<QByteArray> keep;
    for (const auto &e : entries) {
        keep.append(e.second);
        zip_source_t *s = zip_source_buffer(za, keep.last().constData(), keep.last().size(), 0);
        ASSERT_GE(zip_file_add(za, e.first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written here. Given no entries, libzip removes the file instead of writing an
    // empty archive, so a caller passing an empty list ends up with no file at `path`.
    ASSERT_EQ(zip_close(za), 0);
}

// The ASSERT in here returns from this helper alone: a failure is recorded, but the calling test
// goes on.
void Touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left");
}

// An archive whose one entry claims `claimed` bytes through the Zip64 fields while it holds
// two bytes of deflate data: what a forged or damaged archive looks like.
QByteArray ForgedZip64(const QByteArray &name, quint64 claimed)
{
    QByteArray out;
    // ZIP numbers are little-endian, so the low byte goes first and the wider writers are built
    // from the narrower. u32(0x04034b50) writes 0x4b50 as 50 4B, then 0x0403 as 03 04, which is
    // the "PK\3\4" signature.
    auto u16 = [&](quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { u16(quint16(v & 0xFFFF)); u16(quint16(v >> 16)); };
    auto u64 = [&](quint64 v) { u32(quint32(v & 0xFFFFFFFFu)); u32(quint32(v >> 32)); };
    // The length is given because the second byte is zero and would otherwise end the string after
    // one byte.
    const QByteArray data("\x03\x00", 2); // an empty deflate stream
    // The Zip64 extra field: a 4-byte head and 16 bytes of data, which makes the 20 both headers
    // give as their extra length. The uncompressed size comes first, then the compressed one, so
    // the false claim sits beside a true packed size of 2.
    auto zip64Extra = [&] {
        u16(0x0001);
        u16(16);
        u64(claimed);
        u64(quint64(data.size()));
    };
    // The local header. 0xFFFFFFFF in both 32-bit size fields sends the reader to the Zip64 extra
    // field for the real values; with any other number there the claimed size would not be looked
    // up.
    u32(0x04034b50); u16(45); u16(0); u16(8); u16(0); u16(0x21); u32(0);
    u32(0xFFFFFFFFu); u32(0xFFFFFFFFu); u16(quint16(name.size())); u16(20);
    out.append(name);
    zip64Extra();
    out.append(data);
    // Taken before the central directory is appended, since the end record must point at its first
    // byte. For MIRTUZA.FDB that is 30 bytes of header + 11 of name + 20 of extra + 2 of data =
    // 63.
    const quint32 cdOffset = quint32(out.size());
    u32(0x02014b50); u16(45); u16(45); u16(0); u16(8); u16(0); u16(0x21); u32(0);
    u32(0xFFFFFFFFu); u32(0xFFFFFFFFu); u16(quint16(name.size())); u16(20); u16(0); u16(0);
    u16(0); u32(0); u32(0);
    out.append(name);
    zip64Extra();
    // For MIRTUZA.FDB the directory takes 46 + 11 + 20 = 77 bytes. Offset and size fit in 32 bits,
    // so the ordinary end record is enough and the whole archive is 162 bytes long.
    const quint32 cdSize = quint32(out.size()) - cdOffset;
    u32(0x06054b50); u16(0); u16(0); u16(1); u16(1); u32(cdSize); u32(cdOffset); u16(0);
    return out;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that can't be opened gives the same empty array as an empty file, so a caller that
// depends on the bytes has to check for that.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a fresh database holding the small chart and one committed document, plus a
// temporary directory for archives. Tests tell which state of the database they are looking at by
// that document: they archive with it present, delete it, and count it again after a restore.
class ArcLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fb = std::make_unique<FbDatabase>();
        ASSERT_TRUE(fb->ok()) << fb->error().toStdString();
        QString err;
        ASSERT_TRUE(fb->loadSmallChart(&err)) << err.toStdString();
        ASSERT_TRUE(fb->db().IBTrans().InTransaction() || fb->db().IBTrans().StartTransaction());
        {
            mirt::db::WriteGuard g(fb->db().IBTrans());
            docKey = mirt::test::postDocument(fb->db(), mirt::test::sampleDocument(), &err);
            ASSERT_GT(docKey, 0) << err.toStdString();
            ASSERT_TRUE(g.commit());
        }
        // The commit may have ended the transaction. Each test is to begin with one running,
        // because several check that an archive or a restore hands the connection back in that
        // state.
        if (!fb->db().IBTrans().InTransaction()) {
            ASSERT_TRUE(fb->db().IBTrans().StartTransaction());
        }
    }

    // Counts the fixture's own document by key, so the result is 1 or 0. A failed query gives -1,
    // which can't be taken for "deleted". A transaction is started if none is running, so it can
    // be called right after a restore.
    int DocCount()
    {
        auto &db = fb->db();
        if (!db.IBTrans().InTransaction())
            db.IBTrans().StartTransaction();
        QSqlQuery q = db.query();
        if (!db.exec(q, "SELECT COUNT(*) FROM DOC WHERE DOC_KEY = ?", {docKey}) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    // False if the query fails, the table has no row or the time is null; otherwise the first row
    // decides.
    bool StatisticsMeasured()
    {
        auto &db = fb->db();
        if (!db.IBTrans().InTransaction())
            db.IBTrans().StartTransaction();
        QSqlQuery q = db.query();
        return db.exec(q, "SELECT STAT_TIME FROM IDXSTAT") && q.next() && !q.value(0).isNull();
    }

    // Makes the live database differ from an archive taken earlier: afterwards a count of 1 means
    // the archive's data came back, and 0 means the current file stayed.
    void DeleteTheDocument()
    {
        QString err;
        mirt::db::WriteGuard g(fb->db().IBTrans());
        ASSERT_TRUE(mirt::test::deleteDocument(fb->db(), docKey, true, true, &err)) << err.toStdString();
        ASSERT_TRUE(g.commit());
        ASSERT_EQ(DocCount(), 0);
    }

    // Lists both the dated copies of replaced files and the hidden files a restore extracts into,
    // so an empty list says neither kind was left. The hyphen in the first pattern keeps
    // MIRTUZA.FDB itself out, and QDir::Hidden is needed for the names that begin with a dot.
    QStringList SafetyCopies() const
    {
        return QDir(QFileInfo(fb->path()).absolutePath())
            .entryList({"MIRTUZA-*.FDB", ".MIRTUZA-restore-*"}, QDir::Files | QDir::Hidden);
    }

    // Fixed so that the name of the dated copy is known beforehand: 2026-12-24 10:30:00 gives
    // MIRTUZA-261224-103000.FDB.
    const QDateTime now{QDate(2026, 12, 24), QTime(10, 30, 0)};
    std::unique_ptr<FbDatabase> fb;
    // Replaced whenever a test posts the document again, since DocCount and DeleteTheDocument go
    // by this key.
    int docKey = 0;
    QTemporaryDir arc;
};

TEST_F(ArcLoadTest, ArchiveThenRestoreBringsThePostedDocumentBack)
{
    const QString zip = arc.filePath(ArchiveDateName(now.date()) + ".zip");
    QString err;
    ASSERT_TRUE(ArchiveDatabase(fb->db(), "", zip, {}, &err)) << err.toStdString();
    EXPECT_TRUE(fb->db().isOpen());
    EXPECT_TRUE(fb->db().IBTrans().InTransaction());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(zip).constData(), &st), 0);
    // The mask drops the file type bits. The archive holds the entire database, so its owner alone
    // may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QStringList names;
    ASSERT_TRUE(ZipEntries(zip, &names, &err));
    EXPECT_EQ(names, QStringList{"MIRTUZA.FDB"});

    // Deleted after archiving, so the count of 1 below can come from nowhere but the archive.
    DeleteTheDocument();
    const RestoreResult r = RestoreDatabase(fb->db(), "", zip, now, {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.connected);
    EXPECT_TRUE(fb->db().IBTrans().InTransaction());
    EXPECT_EQ(DocCount(), 1);
    EXPECT_TRUE(StatisticsMeasured()) << "the restored file's indexes are measured";
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
    // The replaced file is kept, dated, and still holds the state before the restore.
    EXPECT_EQ(QFileInfo(r.safetyCopy).fileName(), "MIRTUZA-261224-103000.FDB");
    EXPECT_TRUE(QFileInfo::exists(r.safetyCopy));
    EXPECT_EQ(SafetyCopies(), QStringList{"MIRTUZA-261224-103000.FDB"});
}

TEST_F(ArcLoadTest, ArchiveEntryMustBeMirtuzaFdbWithoutPath)
{
    // The entries carry the bytes of a real database, so a refusal is due to the entry's name or
    // number and not to unusable contents.
    const QByteArray fdb = ReadFile(fb->path());
    ASSERT_FALSE(fdb.isEmpty());
    // `accepted` is the answer expected of FindDbEntry. Letter case is ignored, which is why
    // MIRTUZA.FDB beside mirtuza.fdb counts as two databases, while other files next to a single
    // one do no harm.
    struct Case
    {
        const char *what;
        QList<QPair<QString, QByteArray>> entries;
        bool accepted;
    } cases[] = {
        {"in a directory", {{"DAT/MIRTUZA.FDB", fdb}}, false},
        {"climbing out", {{"../MIRTUZA.FDB", fdb}}, false},
        {"backslash path", {{"C:\\DAT\\MIRTUZA.FDB", fdb}}, false},
        {"another name", {{"OTHER.FDB", fdb}}, false},
        {"two databases", {{"MIRTUZA.FDB", fdb}, {"mirtuza.fdb", fdb}}, false},
        {"empty archive", {}, false},
        {"lower case, beside other files", {{"readme.txt", "x"}, {"mirtuza.fdb", fdb}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString zip = arc.filePath("case.zip");
        MakeZip(zip, c.entries);
        QString entry, err;
        EXPECT_EQ(FindDbEntry(zip, &entry, &err), c.accepted) << err.toStdString();
        // The accepted archive isn't restored here; the rest of the loop checks what a refusal
        // leaves behind.
        if (c.accepted)
            continue;
        EXPECT_FALSE(err.isEmpty());
        DeleteTheDocument(); // so that a wrong restore would show
        const RestoreResult r = RestoreDatabase(fb->db(), "", zip, now, {});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.connected);
        EXPECT_TRUE(fb->db().isOpen());
        EXPECT_EQ(DocCount(), 0);
        EXPECT_TRUE(SafetyCopies().isEmpty());
        // Back to a posted document for the next case.
        QString perr;
        mirt::db::WriteGuard g(fb->db().IBTrans());
        // The new document may get another key. Without storing it, the next round would delete
        // and count by the key of a document that is already gone.
        docKey = mirt::test::postDocument(fb->db(), mirt::test::sampleDocument(), &perr);
        ASSERT_GT(docKey, 0) << perr.toStdString();
        ASSERT_TRUE(g.commit());
    }
}

TEST_F(ArcLoadTest, FailedRestoreLeavesTheCurrentDatabaseConnected)
{
    // A valid archive whose stored bytes are then damaged: the CRC check catches it. A run of
    // bytes, since a single one can fall on bits the decompression never uses.
    const QString good = arc.filePath("good.zip");
    QString err;
    ASSERT_TRUE(ArchiveDatabase(fb->db(), "", good, {}, &err)) << err.toStdString();
    // The damage starts in the middle, inside the packed data of the one entry, so the headers at
    // the front and the directory at the end stay readable and the entry is still found. XOR with
    // a nonzero value changes every byte it touches. The file must be at least 512 bytes long for
    // the run to fit.
    QByteArray damaged = ReadFile(good);
    for (qsizetype i = damaged.size() / 2; i < damaged.size() / 2 + 256; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    const QString crcZip = arc.filePath("damaged.zip");
    {
        QFile f(crcZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    const QString junkZip = arc.filePath("junk.zip");
    // A sound ZIP with the right entry name and a matching CRC, whose contents are no database:
    // unpacking succeeds, so the restore has to find out from the extracted file itself.
    MakeZip(junkZip, {{"MIRTUZA.FDB", QByteArray(64 * 1024, 'j')}});
    const QString notZip = arc.filePath("text.zip");
    {
        QFile f(notZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an archive");
    }
    const QByteArray before = ReadFile(fb->path());
    // The four archives go against the same database in turn, so each round also depends on the
    // one before having left it usable. The document isn't deleted here, hence the expected count
    // of 1.
    for (const QString &zip : {crcZip, junkZip, notZip, arc.filePath("missing.zip")}) {
        SCOPED_TRACE(zip.toStdString());
        const RestoreResult r = RestoreDatabase(fb->db(), "", zip, now, {});
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.connected);
        EXPECT_TRUE(fb->db().IBTrans().InTransaction());
        EXPECT_EQ(DocCount(), 1);
        EXPECT_TRUE(SafetyCopies().isEmpty()) << SafetyCopies().join(' ').toStdString();
    }
    EXPECT_EQ(ReadFile(fb->path()).size(), before.size());
}

TEST_F(ArcLoadTest, AnEntryTooLargeIsRefusedBeforeAByteIsWritten)
{
    // A tiny archive claiming a database of a pebibyte: the restore stops at once.
    const QString forged = arc.filePath("forged.zip");
    WriteFile(forged, ForgedZip64("MIRTUZA.FDB", quint64(1) << 50));
    QString entry, err;
    // FindDbEntry looks at the name and not at the size, so it accepts the forged archive; the
    // refusal has to come from RestoreDatabase.
    ASSERT_TRUE(FindDbEntry(forged, &entry, &err)) << err.toStdString();
    // The engine itself may still write into the file meanwhile (its cleanup of old row
    // versions), so the file is compared by identity and size.
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(fb->path()).constData(), &before), 0);
    // All file names are kept, hidden ones included, so that even an empty extraction file left
    // behind would show in the comparison below.
    const QStringList dirBefore =
        QDir(QFileInfo(fb->path()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    const RestoreResult r = RestoreDatabase(fb->db(), "", forged, now, {});
    EXPECT_FALSE(r.ok);
    // The claimed 2^50 bytes divided by 2^20 give the 1073741824 MB of the message, against a
    // default limit of 65536 MB, which is 64 GiB.
    EXPECT_EQ(r.error.toStdString(),
              "Файлът MIRTUZA.FDB в архива е 1073741824 MB - повече от допустимите 65536 MB. "
              "Архивът вероятно е повреден. Дезархивирането е прекратено.");
    EXPECT_TRUE(r.connected);
    EXPECT_EQ(DocCount(), 1);
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(fb->path()).constData(), &after), 0);
    // The same inode means the database file was not replaced, not even by one of equal size.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(QDir(QFileInfo(fb->path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              dirBefore);

    // A real entry over the limit the caller sets: the target is never created.
    const QString zeros = arc.filePath("zeros.zip");
    MakeZip(zeros, {{"MIRTUZA.FDB", QByteArray(2 << 20, '\0')}});
    const QString target = arc.filePath("out.fdb");
    EXPECT_FALSE(UnzipEntry(zeros, "MIRTUZA.FDB", target, {}, &err, 1 << 20));
    EXPECT_TRUE(err.endsWith("Дезархивирането е прекратено.")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    // The limit is inclusive: 2 MiB is refused under a limit of 1 MiB above and passes under one
    // of exactly 2 MiB.
    ASSERT_TRUE(UnzipEntry(zeros, "MIRTUZA.FDB", target, {}, &err, 2 << 20)) << err.toStdString();
    EXPECT_EQ(QFileInfo(target).size(), 2 << 20);

    // An entry that runs past the size its headers give stops at that size.
    QByteArray lying = ReadFile(zeros);
    // The size is stored twice, in the local header and in the central directory, and both are
    // changed so that they agree. Otherwise the archive could be refused for the mismatch before
    // any data is unpacked.
    for (const char *sig : {"PK\x03\x04", "PK\x01\x02"}) {
        const qsizetype at = lying.indexOf(QByteArray(sig, 4));
        ASSERT_GE(at, 0);
        // The third signature byte tells the headers apart: the field lies 22 bytes into the local
        // one and 24 into the central one. 1000 is 0x03E8, stored low byte first as E8 03 00 00.
        const qsizetype field = at + (sig[2] == '\x03' ? 22 : 24); // uncompressed size
        lying[field] = char(0xE8), lying[field + 1] = char(0x03), lying[field + 2] = 0,
        lying[field + 3] = 0; // 1000 bytes
    }
    const QString short_ = arc.filePath("lying.zip");
    WriteFile(short_, lying);
    EXPECT_FALSE(UnzipEntry(short_, "MIRTUZA.FDB", target, {}, &err));
    EXPECT_TRUE(err.contains("по-голям от размера, записан в архива")) << err.toStdString();
    // The target still held 2 MiB from the successful call above, so this also shows that the old
    // contents are gone. A target that was removed has size 0 and passes too.
    EXPECT_LE(QFileInfo(target).size(), 1000);
}

// EntrySizeRefusal takes the free space and the limit as arguments, so both refusals can be
// checked without a large file or a full disk.
TEST(ZipEntrySize, FitsTheLimitAndTheFreeSpace)
{
    const quint64 mb = 1 << 20;
    struct Case
    {
        const char *name;
        quint64 size;
        // A negative value means the free space couldn't be found out; the entry is then judged by
        // the limit alone.
        qint64 available;
        const char *refusal; // nullptr: fits
    } cases[] = {
        {"fits", 10 * mb, qint64(20 * mb), nullptr},
        {"exactly the free space", 20 * mb, qint64(20 * mb), nullptr},
        {"free space unknown", 10 * mb, -1, nullptr},
        {"more than the disk holds", 30 * mb, qint64(20 * mb),
         "Файлът MIRTUZA.FDB в архива е 30 MB, а на диска в /data има свободни само 20 MB. "
         "Дезархивирането е прекратено."},
        {"over the limit", 200 * mb, qint64(1000 * mb),
         "Файлът MIRTUZA.FDB в архива е 200 MB - повече от допустимите 100 MB. Архивът "
         "вероятно е повреден. Дезархивирането е прекратено."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EntrySizeRefusal("MIRTUZA.FDB", c.size, c.available, 100 * mb, "/data")
                      .toStdString(),
                  c.refusal ? c.refusal : "")
            << c.name;
}

TEST_F(ArcLoadTest, OtherAttachmentsRefuseArchiveAndRestore)
{
    const QString zip = arc.filePath("a.zip");
    QString err;
    // Made before the second connection opens, since archiving is refused from then on and the
    // restore below needs a good archive.
    ASSERT_TRUE(ArchiveDatabase(fb->db(), "", zip, {}, &err)) << err.toStdString();
    {
        mirt::db::Database other;
        ASSERT_TRUE(other.open(fb->path(), "")) << other.lastError().toStdString();
        // The count leaves out the connection that asks, so one other user gives 1. `other` closes
        // at the end of this block, which brings the count back to 0 for the last check.
        EXPECT_EQ(OtherAttachments(fb->db(), &err), 1);
        EXPECT_FALSE(ArchiveDatabase(fb->db(), "", arc.filePath("b.zip"), {}, &err));
        EXPECT_EQ(err, OtherUsersText(1));
        EXPECT_FALSE(QFileInfo::exists(arc.filePath("b.zip")));
        // The archive still holds the document, so a restore that went ahead in spite of the other
        // user would turn the count from 0 to 1.
        DeleteTheDocument();
        const RestoreResult r = RestoreDatabase(fb->db(), "", zip, now, {});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, OtherUsersText(1));
        EXPECT_TRUE(r.connected);
        EXPECT_EQ(DocCount(), 0);
        EXPECT_TRUE(SafetyCopies().isEmpty());
    }
    EXPECT_EQ(OtherAttachments(fb->db(), &err), 0);
}

TEST_F(ArcLoadTest, ArchiveOverAnExistingFileReplacesItWhole)
{
    const QString zip = arc.filePath("261224.zip");
    {
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    QString err;
    ASSERT_TRUE(ArchiveDatabase(fb->db(), "", zip, {}, &err)) << err.toStdString();
    QString entry;
    // The old text is no ZIP archive, so finding the entry proves the contents were replaced.
    EXPECT_TRUE(FindDbEntry(zip, &entry, &err)) << err.toStdString();
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(arc.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"261224.zip"});
}

// ---- Archives and restores killed part-way ------------------------------------------------

// Runs one statement in a write sequence of its own.
void ExecWrite(mirt::db::Database &db, const QString &sql)
{
    mirt::db::WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    ASSERT_TRUE(db.exec(q, sql)) << db.lastError().toStdString();
    // Releases the statement before the commit, so that it is no longer active when its
    // transaction ends.
    q.finish();
    ASSERT_TRUE(g.commit()) << g.lastError().toStdString();
}

// The number of documents in the database the archive holds.
int DocsInArchive(const QString &zip)
{
    // Each failure has its own negative value, so a failed check shows the stage: -1 unpacking, -2
    // opening the copy or starting a transaction, -3 the query. The directory is declared before
    // the database and so outlives it: the connection closes before the file is deleted.
    QTemporaryDir dir;
    const QString file = dir.filePath("MIRTUZA.FDB");
    QString err;
    if (!UnzipEntry(zip, "MIRTUZA.FDB", file, {}, &err))
        return -1;
    mirt::db::Database d;
    if (!d.open(file, "") || !d.IBTrans().StartTransaction())
        return -2;
    QSqlQuery q = d.query();
    return d.exec(q, "SELECT COUNT(*) FROM DOC") && q.next() ? q.value(0).toInt() : -3;
}

// An archive killed between BEGIN and END BACKUP left the database locked; a document is saved
// after it (into the delta file). Every later archive ends the mode and holds that document.
void ArchiveAfterAKilledOne(mirt::db::Database &db, const QString &password, const QString &dir)
{
    // From here on Firebird leaves the main file unchanged and writes to a delta file. The caller
    // must have posted one document already; the one added below exists in the delta alone, so an
    // archive made from just the main file would hold 1 document and not 2.
    ExecWrite(db, "ALTER DATABASE BEGIN BACKUP");
    QString err;
    {
        mirt::db::WriteGuard g(db.IBTrans());
        mirt::test::DocSpec later = mirt::test::sampleDocument();
        later.numb = "0000000002";
        ASSERT_GT(mirt::test::postDocument(db, later, &err), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    // 1 is the locked state left by BEGIN BACKUP and 0 the normal one. Checked here so that the
    // test can't pass on a database that was never locked.
    ASSERT_EQ(BackupState(db, &err), 1) << err.toStdString();
    // The first archive has to end the mode it found. The second shows that the first left the
    // database fit to be archived again.
    for (const char *name : {"first.zip", "second.zip"}) {
        SCOPED_TRACE(name);
        const QString zip = QDir(dir).filePath(name);
        ASSERT_TRUE(ArchiveDatabase(db, password, zip, {}, &err)) << err.toStdString();
        EXPECT_EQ(BackupState(db, &err), 0);
        EXPECT_EQ(DocsInArchive(zip), 2);
    }
}

TEST_F(ArcLoadTest, ArchiveEndsTheBackupModeOfAKilledArchive)
{
    ArchiveAfterAKilledOne(fb->db(), "", arc.path());
}

TEST(ArcServerTest, ArchiveOnAServerEndsTheBackupModeOfAKilledArchive)
{
    FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString err;
    ASSERT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
    {
        mirt::db::WriteGuard g(fb.db().IBTrans());
        ASSERT_GT(mirt::test::postDocument(fb.db(), mirt::test::sampleDocument(), &err), 0);
        ASSERT_TRUE(g.commit());
    }
    // The embedded connection is closed before the server opens the same file. `fb` itself stays
    // in scope because its path is still used, and `db` is declared after `srv` so that it
    // disconnects before the server object is destroyed.
    fb.close();
    mirt::test::FbServer srv;
    MIRT_START_SERVER_OR_SKIP(srv, "arc-pw");
    mirt::db::Database db;
    ASSERT_TRUE(db.open(srv.Host() + ":" + fb.path(), "arc-pw")) << db.lastError().toStdString();
    QTemporaryDir arc;
    ArchiveAfterAKilledOne(db, "arc-pw", arc.path());
}

// A server that refuses the backup lock as taken while its backup state reads normal leaves
// the archive the engine's own backup: the copy it makes holds the database.
TEST(ArcServerTest, TheEnginesBackupServiceCopiesTheDatabaseWithoutTheBackupLock)
{
    FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString err;
    ASSERT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
    {
        mirt::db::WriteGuard g(fb.db().IBTrans());
        ASSERT_GT(mirt::test::postDocument(fb.db(), mirt::test::sampleDocument(), &err), 0);
        ASSERT_TRUE(g.commit());
    }
    fb.close();
    mirt::test::FbServer srv;
    MIRT_START_SERVER_OR_SKIP(srv, "svc-pw");
    mirt::db::Database db;
    ASSERT_TRUE(db.open(srv.Host() + ":" + fb.path(), "svc-pw")) << db.lastError().toStdString();
    QTemporaryDir dir;
    const QString copy = dir.filePath("MIRTUZA.FDB");
    // Called directly instead of through ArchiveDatabase, so the state of the backup lock plays no
    // part in the result.
    ASSERT_TRUE(CopyThroughBackupService(db, "svc-pw", copy, &err)) << err.toStdString();
    // Only the copy is left: no backup file, no password file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MIRTUZA.FDB"});
    mirt::db::Database c;
    // Opened by plain path, without the server's host in front, so the copy has to be a complete
    // database by itself.
    ASSERT_TRUE(c.open(copy, "")) << c.lastError().toStdString();
    EXPECT_EQ(mirt::test::queryRows(c, "SELECT COUNT(*) FROM DOC"), QStringList{"1"});
    c.IBTrans().Rollback();
    EXPECT_FALSE(StuckBackupText().isEmpty());
}

TEST_F(ArcLoadTest, ArchiveRemovesWhatKilledArchivesLeft)
{
    const QDir d(arc.path());
    // What is removed: a dot, an archive name and a tail of six letters or digits, also with a
    // second such tail or with .ZIP in capitals. The name needn't be that of the archive now being
    // made, as .old.ZIP shows.
    const QStringList left = {".261224.zip.Ab12Cd", ".261224.zip.Ab12Cd.Zz99yY", ".old.ZIP.x1Y2z3"};
    // What must stay: ordinary files, a finished archive, and a hidden name whose tail doesn't
    // have the six-character form.
    const QStringList kept = {"notes.txt", ".hidden", "260101.zip", ".260101.zip.too-long-tail"};
    for (const QString &f : left + kept)
        Touch(d.filePath(f));
    // The work directory isn't empty, so removing it has to take its contents along.
    ASSERT_TRUE(d.mkpath(".mirtarc-Qw12Er"));
    Touch(d.filePath(".mirtarc-Qw12Er/MIRTUZA.FDB"));
    QString err;
    ASSERT_TRUE(ArchiveDatabase(fb->db(), "", d.filePath("261224.zip"), {}, &err))
        << err.toStdString();
    // Both lists are sorted the same way before comparing, since QDir's own order may differ.
    // Directories are listed too, or a work directory left behind would go unnoticed.
    QStringList want = kept + QStringList{"261224.zip"};
    want.sort();
    QStringList have = d.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    have.sort();
    EXPECT_EQ(have, want);
}

TEST_F(ArcLoadTest, RestoreKeepsTheOldFileUnderItsDatedNameAndPutsTheNewOneOverIt)
{
    const QString zip = arc.filePath("a.zip");
    QString err;
    ASSERT_TRUE(ArchiveDatabase(fb->db(), "", zip, {}, &err)) << err.toStdString();
    DeleteTheDocument();
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(fb->path()).constData(), &before), 0);
    // A restore killed earlier left its extracted copy.
    const QString dir = QFileInfo(fb->path()).absolutePath();
    Touch(dir + "/.MIRTUZA-restore-Ab12Cd.FDB");
    // What happens to the directory's names while the restore works.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir).constData(),
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_CREATE),
              0);
    const RestoreResult r = RestoreDatabase(fb->db(), "", zip, now, {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(DocCount(), 1);
    QStringList events;
    // Aligned because the bytes are read in place as inotify_event structures.
    alignas(inotify_event) char buf[64 * 1024];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
        for (char *p = buf; p < buf + n;) {
            // A rename inside the directory gives two events, one for the old name and one for the
            // new. Putting the extracted file in place thus shows as "gone" for its hidden name
            // and "renamed to MIRTUZA.FDB".
            const auto *e = reinterpret_cast<const inotify_event *>(p);
            const QString name = e->len ? QString::fromLocal8Bit(e->name) : QString();
            if (e->mask & (IN_MOVED_FROM | IN_DELETE))
                events << "gone " + name;
            if (e->mask & IN_MOVED_TO)
                events << "renamed to " + name;
            // Events vary in length: `len` counts the name with its padding, so this step lands on
            // the next event.
            p += sizeof(inotify_event) + e->len;
        }
    ::close(watch);
    // MIRTUZA.FDB never stopped naming a whole database: it was only ever the target of the
    // one rename that put the new file in place.
    EXPECT_FALSE(events.contains("gone MIRTUZA.FDB")) << events.join(", ").toStdString();
    // Without this check the one above would also pass if the watch had seen nothing at all.
    EXPECT_TRUE(events.contains("renamed to MIRTUZA.FDB")) << events.join(", ").toStdString();
    EXPECT_TRUE(events.contains("gone .MIRTUZA-restore-Ab12Cd.FDB"));
    // The safety copy is the replaced file itself.
    struct stat safety, after;
    ASSERT_EQ(::stat(QFile::encodeName(r.safetyCopy).constData(), &safety), 0);
    ASSERT_EQ(::stat(QFile::encodeName(fb->path()).constData(), &after), 0);
    // An equal inode means the dated file is the old database under another name and not a copy of
    // its bytes. The link count of 1 shows that MIRTUZA.FDB no longer refers to it.
    EXPECT_EQ(safety.st_ino, before.st_ino);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(safety.st_nlink, 1u);
    EXPECT_EQ(SafetyCopies(), QStringList{"MIRTUZA-261224-103000.FDB"});
}

TEST(RestoreLeftoversTest, StartRemovesThemUnlessARestoreIsRunning)
{
    // Files with dummy contents are enough, as the clean-up goes by name.
    QTemporaryDir dir;
    const QStringList left = {".MIRTUZA-restore-Ab12Cd.FDB", ".MIRTUZA-restore-zz99YY.FDB"};
    for (const QString &f : left + QStringList{"MIRTUZA.FDB", "MIRTUZA-261224-103000.FDB"})
        Touch(dir.filePath(f));
    auto files = [&] {
        return QDir(dir.path()).entryList({"*.FDB"}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    {
        // While this lock on the directory is held, the hidden files may belong to a restore at
        // work, so nothing is removed and all 4 files stay. The block's end releases it, and the
        // same call then removes 2.
        mirt::db::RestoreLock running(dir.path());
        ASSERT_TRUE(running.held());
        EXPECT_EQ(mirt::db::ClearRestoreLeftovers(dir.path()), 0);
        EXPECT_EQ(files().size(), 4);
    }
    EXPECT_EQ(mirt::db::ClearRestoreLeftovers(dir.path()), 2);
    // The list is in name order, where '-' sorts before '.', so the dated copy comes first.
    EXPECT_EQ(files(), (QStringList{"MIRTUZA-261224-103000.FDB", "MIRTUZA.FDB"}));
}

} // namespace
