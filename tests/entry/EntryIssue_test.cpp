/*
 * Checks the rules behind the issue button and the options file with no form and no database. The
 * options test writes DSPar.XML in a temporary folder and reads it back in several states. The
 * others pass document types, keys, VAT registration and a posting grid to plain functions and
 * compare the results, captions and messages exactly for the most part.
 */
#include "EntryIssue.h"
#include "PostingGrid.h"

#include "DataPacket.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }
} // namespace

TEST(EntryOptionsFile, DefaultsRoundTripAndShortFiles)
{
    QTemporaryDir dir;
    // No file: by code exactly when SysNom is 0, numeric ordering on.
    EntryOptions d = LoadOptions(dir.path(), 0);
    EXPECT_TRUE(d.kodSort);
    EXPECT_TRUE(d.sortDocDef);
    EXPECT_FALSE(d.autoNumb);
    EXPECT_FALSE(LoadOptions(dir.path(), 1).kodSort);

    EntryOptions o;
    o.autoNumb = true;
    // Differs from the default for SysNom 0, so reading false back proves that the stored value
    // wins over the default.
    o.kodSort = false;
    o.analCheck = true;
    o.sortDocDef = false;
    o.autoArcNumb = true;
    ASSERT_TRUE(SaveOptions(dir.path(), o));
    const EntryOptions r = LoadOptions(dir.path(), 0);
    EXPECT_TRUE(r.autoNumb);
    EXPECT_FALSE(r.kodSort);
    EXPECT_TRUE(r.analCheck);
    EXPECT_FALSE(r.sortDocDef);
    EXPECT_TRUE(r.autoArcNumb);

    // A file written with fewer fields: the missing ones read as false.
    using namespace mirt::datapacket;
    DataPacket p("DSPAR", {{"AutoNumb", FieldType::Boolean, 0}, {"KodSort", FieldType::Boolean, 0}});
    p.rows << QVariantList{true, true};
    // Replaces the file saved above under the same name, so LoadOptions now meets only two of the
    // fields.
    ASSERT_TRUE(Save(QDir(dir.path()).filePath("DSPar.XML"), p));
    const EntryOptions s = LoadOptions(dir.path(), 0);
    EXPECT_TRUE(s.autoNumb);
    EXPECT_TRUE(s.kodSort);
    // Without a file this option is true; the defaults apply to a file as a whole, not to single
    // fields missing from it.
    EXPECT_FALSE(s.sortDocDef);
    EXPECT_FALSE(s.autoArcNumb);

    // An unreadable file gives the defaults.
    QFile f(QDir(dir.path()).filePath("DSPar.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a packet");
    f.close();
    // True again, unlike after the short file, so the defaults were used and not a record of empty
    // fields.
    EXPECT_TRUE(LoadOptions(dir.path(), 0).sortDocDef);
}

TEST(EntryIssue, ButtonByTypeAndKey)
{
    struct Case
    {
        const char *type;
        int key;
        bool enabled;
        // Empty for a disabled button. The & marks the letter Qt uses as the shortcut.
        const char *caption;
    };
    const Case cases[] = {
        {"ДДС-ДФ", 0, true, "Издаване &фактура"},   {"ФАКТУРА", 0, true, "Издаване &фактура"},
        {"ДДС-ПР", 0, true, "Издаване п&ротокол"},  {"ПРОТ", 0, true, "Издаване п&ротокол"},
        {"ДДС-КИ", 0, true, "Издаване из&вестие"},  {"ДИ", 0, true, "Издаване из&вестие"},
        {"ддс-дф", 0, true, "Издаване из&вестие"},  // enabled upper-cased, caption exact
        {"ПКО", 0, true, "Издаване о&рдер"},        {"РКО", 0, true, "Издаване о&рдер"},
        {"ДДС-ДФ", 12, false, ""},                 {"ПКО", 12, false, ""},
        {"МО", 0, false, ""},
    };
    for (const Case &c : cases) {
        // The key counts as well as the type: ДДС-ДФ and ПКО are enabled with key 0, but with 12
        // they give a disabled button without a caption.
        const IssueButton b = IssueButtonFor(QString::fromUtf8(c.type), c.key);
        EXPECT_EQ(b.enabled, c.enabled) << c.type << ' ' << c.key;
        EXPECT_EQ(S(b.caption), c.caption) << c.type;
    }
    EXPECT_EQ(IssueKindOf("ПРОТ"), IssueKind::Protocol);
    EXPECT_EQ(IssueKindOf("РКО"), IssueKind::Order);
    // The kind is coarser than the caption: ДДС-КИ is captioned as a notice yet belongs with the
    // invoices.
    EXPECT_EQ(IssueKindOf("ДДС-КИ"), IssueKind::Invoice);
}

TEST(EntryIssue, RefusalsByVatRegistration)
{
    const std::string notVat = "Недопустим тип документ за лица, които не са регистрирани по ДДС "
                               "или са регистрирани за вътреобщностно придобиване!";
    const std::string vat = "Недопустим тип документ за лица, които са регистрирани по ДДС!";
    // Not registered: the VAT types refused, ФАКТУРА allowed; registered with kind 1: reverse.
    EXPECT_EQ(S(IssueRefusal("ДДС-ДФ", false, 1)), notVat);
    EXPECT_EQ(S(IssueRefusal("ФАКТУРА", false, 1)), "");
    EXPECT_EQ(S(IssueRefusal("ФАКТУРА", true, 1)), vat);
    EXPECT_EQ(S(IssueRefusal("ДДС-ДФ", true, 1)), "");
    // Registered for intra-Community acquisitions only counts as not registered.
    for (int kind : {3, 5, 6})
        EXPECT_EQ(S(IssueRefusal("ДДС-КИ", true, kind)), notVat) << kind;
    // The counterpart of the case above: with kind 5 the plain type is allowed, as for a firm that
    // is not registered.
    EXPECT_EQ(S(IssueRefusal("КИ", true, 5)), "");
    // The protocols: "ДДС-ПР" as the VAT types, "ПРОТ" whatever the registration.
    EXPECT_EQ(S(IssueRefusal("ДДС-ПР", false, 1)), notVat);
    EXPECT_EQ(S(IssueRefusal("ДДС-ПР", true, 1)), "");
    for (bool reg : {false, true})
        EXPECT_EQ(S(IssueRefusal("ПРОТ", reg, 1)), "") << reg;
    // МО is not a type that can be issued, so it gets a different message even with an ordinary
    // registration; only its beginning is compared.
    EXPECT_TRUE(IssueRefusal("МО", true, 1).startsWith("Недопустим тип документ за операция"));
}

TEST(EntryIssue, CashOfTheDocument)
{
    // Rows go in pairs, an odd debit row and the even credit row after it, with the amount on the
    // credit row.
    PostingGrid g;
    // 501 / 411 100.00 and 601 / 401 20.00: a receipt takes 100.00.
    g.setCell(1, 1, "501");
    g.setCell(2, 1, "411");
    g.setCell(2, kAmountCol, "100.00");
    g.setCell(3, 1, "601");
    g.setCell(4, 1, "401");
    g.setCell(4, kAmountCol, "20.00");
    // 401 / 503 35.5: a payment in currency cash.
    g.setCell(5, 1, "401");
    g.setCell(6, 1, "503");
    g.setCell(6, kAmountCol, "35,5");
    // The flag picks the direction: false sums pairs that debit cash, true those that credit it.
    // The pair 601 / 401 touches no cash account and adds nothing to either.
    EXPECT_DOUBLE_EQ(CashAmount(g, false, 2), 100.0);
    // The amount was typed as 35,5, so a decimal comma is read like a point.
    EXPECT_DOUBLE_EQ(CashAmount(g, true, 2), 35.5);
    EXPECT_DOUBLE_EQ(CashAmount(PostingGrid(), true, 2), 0.0);
}
