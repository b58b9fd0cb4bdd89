-- Database service: what the analysis of one month found. AnalDoc holds the postings whose
-- stock or currency lines disagree with them, AnalSmet the figures of every account in each
-- source (read again by the repairs), AnalDB the groups of the accounts that disagree.
CREATE TABLE IF NOT EXISTS AnalDoc (
    WDoc INTEGER NOT NULL,
    WCont INTEGER NOT NULL,
    COLUMNS DocHead,
    DtSmetka VARCHAR(10) COLLATE WIN1251,
    KtSmetka VARCHAR(10) COLLATE WIN1251,
    ContSuma DOUBLE DEFAULT 0,
    QuantSuma DOUBLE DEFAULT 0,
    PRIMARY KEY (WDoc, WCont)
);
CREATE TABLE IF NOT EXISTS AnalSmet (
    Smetka VARCHAR(10) COLLATE WIN1251 NOT NULL PRIMARY KEY,
    ObSal DOUBLE DEFAULT 0,
    ObDt DOUBLE DEFAULT 0,
    ObKt DOUBLE DEFAULT 0,
    AnSal DOUBLE DEFAULT 0,
    AnDt DOUBLE DEFAULT 0,
    AnKt DOUBLE DEFAULT 0,
    ContDt DOUBLE DEFAULT 0,
    ContKt DOUBLE DEFAULT 0,
    NatSal DOUBLE DEFAULT 0,
    NatDt DOUBLE DEFAULT 0,
    NatKt DOUBLE DEFAULT 0,
    SDEFQUANT SMALLINT DEFAULT 0,
    SDEFSUBSMETS SMALLINT DEFAULT 0
);
CREATE TABLE IF NOT EXISTS AnalDB (
    WKey INTEGER PRIMARY KEY AUTOINCREMENT,
    Smetka VARCHAR(10) COLLATE WIN1251,
    SmetName VARCHAR(60) COLLATE WIN1251,
    Opis VARCHAR(10) COLLATE WIN1251,
    NacSaldo DOUBLE DEFAULT 0,
    DtObor DOUBLE DEFAULT 0,
    KtObor DOUBLE DEFAULT 0
);
