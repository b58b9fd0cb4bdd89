-- Chronological statements: the result of statement 1, one row per group and the total row
-- last (by WKey).
CREATE TABLE IF NOT EXISTS HR1DOC (
    WKey INTEGER PRIMARY KEY AUTOINCREMENT,
    Fld1 VARCHAR(60) COLLATE WIN1251,
    Fld2 VARCHAR(60) COLLATE WIN1251,
    Fld3 VARCHAR(60) COLLATE WIN1251,
    Fld4 VARCHAR(60) COLLATE WIN1251,
    Fld5 VARCHAR(60) COLLATE WIN1251,
    Fld6 VARCHAR(60) COLLATE WIN1251,
    Fld7 VARCHAR(60) COLLATE WIN1251,
    Fld8 VARCHAR(60) COLLATE WIN1251,
    Fld9 VARCHAR(60) COLLATE WIN1251,
    Fld10 VARCHAR(60) COLLATE WIN1251
);

-- Statement 5: the documents of the period's account pairs in the statement's order, each with
-- its share of the pair and the pair's place among the pairs (from 0); the result form and its
-- outputs read them a pair at a time.
CREATE TABLE IF NOT EXISTS HR5DOC (
    PairNo INTEGER NOT NULL DEFAULT 0,
    DtSmet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    KtSmet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    Tip VARCHAR(20) COLLATE WIN1251 NOT NULL DEFAULT '',
    Name VARCHAR(60) COLLATE WIN1251 NOT NULL DEFAULT '',
    Nomer VARCHAR(20) COLLATE WIN1251 NOT NULL DEFAULT '',
    Data VARCHAR(10) NOT NULL DEFAULT '',
    Arc VARCHAR(20) COLLATE WIN1251 NOT NULL DEFAULT '',
    ArcNumb VARCHAR(20) COLLATE WIN1251 NOT NULL DEFAULT '',
    Suma DOUBLE DEFAULT 0
);
CREATE INDEX IF NOT EXISTS HR5DOC_Pair ON HR5DOC (PairNo);

-- Statement 7: one row per account (DtSmet and KtSmet empty) with its turnovers, and under it
-- one row per account pair it takes part in.
CREATE TABLE IF NOT EXISTS HR7SMET (
    Smet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    SmetName VARCHAR(60) COLLATE WIN1251 NOT NULL DEFAULT '',
    DtSmet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    KtSmet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    DtSuma DOUBLE DEFAULT 0,
    KtSuma DOUBLE DEFAULT 0,
    PRIMARY KEY (Smet, SmetName, DtSmet, KtSmet)
);

-- Statement 2's document view: the documents of its query in the query's order, which the
-- view's grid reads a page at a time and the fill of the tables below walks.
CREATE TABLE IF NOT EXISTS HR2LIST (
    DocKey INTEGER NOT NULL DEFAULT 0,
    Tip VARCHAR(20) COLLATE WIN1251 NOT NULL DEFAULT '',
    Name VARCHAR(60) COLLATE WIN1251 NOT NULL DEFAULT '',
    Nomer VARCHAR(20) COLLATE WIN1251 NOT NULL DEFAULT '',
    Data VARCHAR(10) NOT NULL DEFAULT '',
    Arc VARCHAR(20) COLLATE WIN1251 NOT NULL DEFAULT '',
    ArcNumb VARCHAR(20) COLLATE WIN1251 NOT NULL DEFAULT '',
    Suma DOUBLE DEFAULT 0
);

-- Statement 2 and the document drill-down: the documents, their account pairs and the
-- analytic lines of each side of a pair, copied for printing and export.
CREATE TABLE IF NOT EXISTS HR2DOCS (
    DocKey INTEGER PRIMARY KEY,
    Tip VARCHAR(20) COLLATE WIN1251,
    Name VARCHAR(60) COLLATE WIN1251,
    Nomer VARCHAR(20) COLLATE WIN1251,
    Data VARCHAR(10),
    Arc VARCHAR(20) COLLATE WIN1251,
    ArcNumb VARCHAR(20) COLLATE WIN1251,
    Suma DOUBLE DEFAULT 0
);
CREATE TABLE IF NOT EXISTS HR2SMET (
    DocKey INTEGER NOT NULL,
    ContKey INTEGER NOT NULL,
    DtSmet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    KtSmet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    DtName VARCHAR(60) COLLATE WIN1251,
    KtName VARCHAR(60) COLLATE WIN1251,
    Suma DOUBLE DEFAULT 0,
    PRIMARY KEY (DocKey, ContKey, DtSmet, KtSmet)
);
-- An analytic line of one side of an account pair: its analytic accounts, the material or
-- currency with its quantity, and (after the currency code) its amounts.
COLUMNS HrAnalLine (
    COLUMNS Anals,
    MatName VARCHAR(61) COLLATE WIN1251,
    ME VARCHAR(20) COLLATE WIN1251,
    Quant DOUBLE DEFAULT 0
);
COLUMNS HrAmounts (
    ValS DOUBLE DEFAULT 0,
    DocS DOUBLE DEFAULT 0,
    DostS DOUBLE DEFAULT 0,
    OtsS DOUBLE DEFAULT 0,
    DDS DOUBLE DEFAULT 0,
    Akciz DOUBLE DEFAULT 0
);
CREATE TABLE IF NOT EXISTS HR2DTAN (
    SysKey INTEGER PRIMARY KEY AUTOINCREMENT,
    DocKey INTEGER,
    ContKey INTEGER,
    DtSmet VARCHAR(10) COLLATE WIN1251,
    COLUMNS HrAnalLine,
    ValCode VARCHAR(4) COLLATE WIN1251,
    COLUMNS HrAmounts,
    KtSmet VARCHAR(10) COLLATE WIN1251,
    ValSuma VARCHAR(20) COLLATE WIN1251
);
CREATE INDEX IF NOT EXISTS HR2DTAN_DtAn_Index ON HR2DTAN (DocKey, ContKey, DtSmet COLLATE WIN1251CI);
CREATE TABLE IF NOT EXISTS HR2KTAN (
    SysKey INTEGER PRIMARY KEY AUTOINCREMENT,
    DocKey INTEGER,
    ContKey INTEGER,
    KtSmet VARCHAR(10) COLLATE WIN1251,
    COLUMNS HrAnalLine,
    ValCode VARCHAR(4) COLLATE WIN1251,
    COLUMNS HrAmounts,
    DtSmet VARCHAR(10) COLLATE WIN1251,
    ValSuma VARCHAR(20) COLLATE WIN1251
);
CREATE INDEX IF NOT EXISTS HR2KTAN_KtAn_Index ON HR2KTAN (DocKey, ContKey, KtSmet COLLATE WIN1251CI);

-- Statement 4: one header row per debit account, credit account and document date (file
-- Hr6Smet.Dat), and the grouped analytic rows of each side (shared with statement 6).
CREATE TABLE IF NOT EXISTS HR6SMET (
    DtSmet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    KtSmet VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    RefDate VARCHAR(10) NOT NULL DEFAULT '',
    DtName VARCHAR(60) COLLATE WIN1251,
    KtName VARCHAR(60) COLLATE WIN1251,
    Suma DOUBLE DEFAULT 0,
    Hr4Key INTEGER NOT NULL,
    PRIMARY KEY (DtSmet, KtSmet, RefDate)
);
CREATE INDEX IF NOT EXISTS HR6SMET_Hr4Key_Index ON HR6SMET (Hr4Key);
CREATE TABLE IF NOT EXISTS HR4DTAN (
    SmetKey INTEGER NOT NULL,
    AnalKey INTEGER NOT NULL,
    DtSmet VARCHAR(10) COLLATE WIN1251,
    COLUMNS HrAnalLine,
    ValCode VARCHAR(20) COLLATE WIN1251,
    COLUMNS HrAmounts,
    PRIMARY KEY (SmetKey, AnalKey)
);
CREATE TABLE IF NOT EXISTS HR4KTAN (
    SmetKey INTEGER NOT NULL,
    AnalKey INTEGER NOT NULL,
    KtSmet VARCHAR(10) COLLATE WIN1251,
    COLUMNS HrAnalLine,
    ValCode VARCHAR(20) COLLATE WIN1251,
    COLUMNS HrAmounts,
    PRIMARY KEY (SmetKey, AnalKey)
);

-- Statement 6: one header row per debit account, credit account, date and document (file
-- Hr4Smet.Dat), the grouped analytic rows of each side in HR4DTAN and HR4KTAN, and the
-- document of each header.
CREATE TABLE IF NOT EXISTS HR4SMET (
    Hr4Key INTEGER PRIMARY KEY AUTOINCREMENT,
    DtSmet VARCHAR(10) COLLATE WIN1251,
    DtName VARCHAR(60) COLLATE WIN1251,
    KtSmet VARCHAR(10) COLLATE WIN1251,
    KtName VARCHAR(60) COLLATE WIN1251,
    RefDate VARCHAR(10),
    Suma DOUBLE DEFAULT 0
);
CREATE TABLE IF NOT EXISTS HR6DTDOC (
    Smet INTEGER NOT NULL,
    Anal INTEGER NOT NULL DEFAULT 0,
    DocKey INTEGER NOT NULL,
    Tip VARCHAR(20) COLLATE WIN1251,
    Name VARCHAR(40) COLLATE WIN1251,
    Nomer VARCHAR(20) COLLATE WIN1251,
    Data VARCHAR(10),
    Arc VARCHAR(20) COLLATE WIN1251,
    ArcNumb VARCHAR(20) COLLATE WIN1251,
    Opis VARCHAR(60) COLLATE WIN1251,
    DocS DOUBLE DEFAULT 0,
    DDS DOUBLE DEFAULT 0,
    PRIMARY KEY (Smet, Anal, DocKey)
);
-- Verified with the others; no statement reads or fills it.
CREATE TABLE IF NOT EXISTS HR6KTDOC LIKE HR6DTDOC;
