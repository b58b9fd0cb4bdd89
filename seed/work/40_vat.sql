-- What a purchase and a sales row share: the declarant, the period, the document, the partner
-- and the amounts of columns 9 to 15.
COLUMNS LedgerRow (
    INDDS VARCHAR(15) COLLATE WIN1251,
    DanPeriod VARCHAR(6),
    RedNumb INTEGER,
    Klon INTEGER,
    Vid VARCHAR(2),
    DocNumb VARCHAR(20) COLLATE WIN1251,
    Data VARCHAR(10),
    KontrIN VARCHAR(15) COLLATE WIN1251,
    KontrIme VARCHAR(50) COLLATE WIN1251,
    Stoka VARCHAR(30) COLLATE WIN1251,
    Kol9 FLOAT, Kol10 FLOAT, Kol11 FLOAT, Kol12 FLOAT, Kol13 FLOAT, Kol14 FLOAT, Kol15 FLOAT
);
-- Purchase and sales ledgers of the VAT journals dialog, rebuilt by each preparation. The
-- field order is fixed: the ledger files, views and prints read the amounts by position from
-- the twelfth column on.
CREATE TABLE IF NOT EXISTS Pok2007 (
    PokKey INTEGER PRIMARY KEY AUTOINCREMENT,
    COLUMNS LedgerRow
);
CREATE TABLE IF NOT EXISTS Prod2007 (
    ProKey INTEGER PRIMARY KEY AUTOINCREMENT,
    COLUMNS LedgerRow,
    Kol16 FLOAT, Kol17 FLOAT, Kol18 FLOAT, Kol19 FLOAT, Kol20 FLOAT, Kol21 FLOAT, Kol22 FLOAT,
    Kol23 FLOAT, Kol24 FLOAT, Kol25 FLOAT
);
