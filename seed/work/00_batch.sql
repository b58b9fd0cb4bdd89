-- Document batches. EDOC also marks a seeded work database.
CREATE TABLE IF NOT EXISTS EDOC (
    WKey INTEGER PRIMARY KEY AUTOINCREMENT,
    Status SMALLINT,
    OldMesec SMALLINT,
    NewMesec SMALLINT,
    DocType VARCHAR(20) COLLATE WIN1251,
    DocNumb VARCHAR(20) COLLATE WIN1251,
    DocDate DATE,
    AccDate DATE,
    DocArc VARCHAR(10) COLLATE WIN1251,
    DocArcN VARCHAR(10) COLLATE WIN1251,
    DocText VARCHAR(60) COLLATE WIN1251,
    DocSuma FLOAT,
    DocDDS FLOAT,
    DocKey INTEGER
);
-- The names of a posting line's six analytic accounts.
COLUMNS AnalNames (
    AnalName1 VARCHAR(40) COLLATE WIN1251,
    AnalName2 VARCHAR(40) COLLATE WIN1251,
    AnalName3 VARCHAR(40) COLLATE WIN1251,
    AnalName4 VARCHAR(40) COLLATE WIN1251,
    AnalName5 VARCHAR(40) COLLATE WIN1251,
    AnalName6 VARCHAR(40) COLLATE WIN1251
);
-- A line's names and beside them the codes they were filled from.
CREATE TABLE IF NOT EXISTS EDOCCONT (
    DocKey INTEGER NOT NULL,
    Statia INTEGER NOT NULL,
    Dt VARCHAR(2) NOT NULL,
    Smetka VARCHAR(10) NOT NULL COLLATE WIN1251,
    ContKey INTEGER PRIMARY KEY AUTOINCREMENT,
    COLUMNS AnalNames,
    Suma FLOAT,
    Naturi VARCHAR(10),
    AnalCode1 VARCHAR(40),
    AnalCode2 VARCHAR(40),
    AnalCode3 VARCHAR(40),
    AnalCode4 VARCHAR(40),
    AnalCode5 VARCHAR(40),
    AnalCode6 VARCHAR(40)
);
CREATE UNIQUE INDEX IF NOT EXISTS EDOCCONT_Main_Index ON EDOCCONT (DocKey, Statia, Dt, Smetka, ContKey);
-- The currency and stock lines of the batch's posting lines (AnalKey = the line's ContKey): the
-- layouts of the entry form's EMAT and EVAL, in tables apart from them (whose AnalKey is a
-- grid row).
CREATE TABLE IF NOT EXISTS EDOCMAT LIKE EMAT;
CREATE TABLE IF NOT EXISTS EDOCVAL LIKE EVAL;
