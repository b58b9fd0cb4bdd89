-- The turnover sheet by months: its rows in the order written (OborKey). A block per account or
-- group: the first row carries the code and the name, later months only the month, and a
-- range of several months ends the block with its row "ОБЩО".
CREATE TABLE IF NOT EXISTS MEMOBOR (
    OborKey INTEGER PRIMARY KEY AUTOINCREMENT,
    Smetka VARCHAR(10) COLLATE WIN1251 NOT NULL DEFAULT '',
    Mesec VARCHAR(2) NOT NULL DEFAULT '',
    SmetName VARCHAR(60) COLLATE WIN1251 NOT NULL DEFAULT '',
    DtNac REAL NOT NULL DEFAULT 0,
    KtNac REAL NOT NULL DEFAULT 0,
    DtOb REAL NOT NULL DEFAULT 0,
    KtOb REAL NOT NULL DEFAULT 0,
    DtKr REAL NOT NULL DEFAULT 0,
    KtKr REAL NOT NULL DEFAULT 0
);
