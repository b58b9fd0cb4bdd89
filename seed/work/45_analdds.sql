-- The document a finding is about.
COLUMNS DocHead (
    DocType VARCHAR(20) COLLATE WIN1251,
    DocNumb VARCHAR(20) COLLATE WIN1251,
    DocDate DATE,
    DocArc VARCHAR(10) COLLATE WIN1251,
    DocArcN VARCHAR(10) COLLATE WIN1251,
    DocText VARCHAR(60) COLLATE WIN1251
);
-- Findings of the VAT journal analysis, one row per problem; rebuilt by each run. Problem texts
-- reach well over 80 characters (the amounts of the VAT comparison), hence 160.
CREATE TABLE IF NOT EXISTS ANALDDS (
    WKey INTEGER PRIMARY KEY AUTOINCREMENT,
    COLUMNS DocHead,
    Problem VARCHAR(160) COLLATE WIN1251
);
