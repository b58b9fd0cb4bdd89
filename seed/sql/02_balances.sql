-- Monthly balances OBOR, ANAL, VNAL, MNAL: kept in step by the database itself.
--
-- What a row means (one row per year, month and key):
--   OBOR  key = account (OBOR_SMETKA)          ANAL  key = analytic account (LINK.ANAL_KEY)
--   VNAL  key = analytic account + currency    MNAL  key = analytic account + material (MAT_KEY)
--   *_SALDO, *_SALQ/*_SALS   balance at the BEGINNING of the month, debit positive (quantity and
--                            leva value for VNAL/MNAL);
--   *_DTOBOROT / *_KTOBOROT  the month's debit / credit turnover;
--   *_PRIHQ/S / *_RAZHQ/S    the month's receipt (debit side, TIPKONT 1) / issue (credit side,
--                            TIPKONT 2) quantity and value.
--   Closing of a month = opening + debit - credit (SALDO + DT - KT, SALQ + PRIHQ - RAZHQ, ...).
--   Carry-forward: the opening of month m + 1 is the closing of month m, months 1..12 of a year,
--   so month 12 always holds the year-to-date position. Nothing carries across years.
--
-- Who writes them: the triggers below on CONT (OBOR and ANAL), VDOC (VNAL) and MDOC (MNAL).
--   Insert  adds the row's amounts to month m's turnovers and the net (debit - credit) to the
--           openings of months m + 1..12 of its key.
--   Delete  does exactly the same with the amounts negated, so a delete reverses its insert to
--           the last digit (exact numerics); a key whose rows of the year are then all zero loses
--           them, so posting and deleting a document leaves the tables as they were.
--   Update  reverses the old row and applies the new one when a key, the period or an amount
--           changed. RESTRUCTURE moves balance rows itself and switches the triggers off for its
--           own updates (context variable MIRT_BAL_OFF of the transaction).
--   The triggers only ever apply deltas: hand-entered openings and turnovers (months without
--   documents) have no postings behind them and must survive every posting.
--
-- When: the triggers only note each change in BAL_PEND, with the transaction that made it.
--   The notes are committed with the document, and right after the commit the saving
--   workplace applies them in a short transaction of its own (BAL_APPLY, run by the program's
--   database layer after every commit that wrote), summed per key and month, so a document
--   touches each balance row once whatever its number of postings. Why not in the saving
--   transaction: a transaction holds the rows it changed until its commit has written all its
--   pages, and every document of a company changes the same few balance rows (the cash and
--   stock accounts...), so saves that changed them in their own transaction could only ever
--   commit one after the other; the notes are only inserted, so documents commit side by side,
--   and one BAL_APPLY applies the notes of all the documents committed meanwhile.
--   Appliers take the one row of BAL_APPLIER first (one applier at a time, so a note is applied
--   exactly once: it is deleted in the transaction that applies it) and then the balance rows
--   in one order (table, key, month), so they never wait for each other in a circle.
--   The price: for the moment between a save's commit and its BAL_APPLY another workplace can
--   see the document without its balances; BAL_APPLY of any later commit, of the ledger check
--   and of the program's start applies what a workplace killed in that moment left.
--   Inside a transaction, BAL_FLUSH applies that transaction's own notes; the program's
--   database layer runs it before a statement on the balances that follows a write, and the
--   procedures that read or set balances directly call it first, so that a transaction always
--   sees its own postings.
--   A balance row another transaction holds is waited for (the write transaction's lock wait)
--   and then taken again as that transaction left it (read committed).

-- Rows that exist: a movement in month m leaves rows for months m..12 of its key (month-12
-- readers need them). A missing month is created with the opening equal to the closing of the
-- month before (0 when there is none), so rows of a key are months m0..12 without gaps.
--
-- Cost: per apply one UPDATE per key touching months m..12 (primary-key range), i.e. four for
-- each account and analytic account pair the documents move and one for each currency or stock
-- key; rows are inserted only the first time a key moves in a year.

-- The balance changes not yet applied (one row per posting side or quantity line; see "When"
-- above).
CREATE TABLE BAL_PEND (
    PEND_TRANS  BIGINT NOT NULL,                -- the transaction that made it
    PEND_TABLE  SMALLINT NOT NULL,              -- 1 OBOR, 2 ANAL, 3 VNAL, 4 MNAL
    PEND_SMETKA VARCHAR(10) DEFAULT '' NOT NULL, -- OBOR
    PEND_KEY    INTEGER DEFAULT 0 NOT NULL,      -- ANAL, VNAL, MNAL
    PEND_CODE   VARCHAR(21) DEFAULT '' NOT NULL, -- VNAL currency, MNAL material
    PEND_YEAR   SMALLINT NOT NULL,
    PEND_MES    SMALLINT NOT NULL,
    PEND_DT     NUMERIC(18,4) DEFAULT 0 NOT NULL, -- debit turnover, receipt value
    PEND_KT     NUMERIC(18,4) DEFAULT 0 NOT NULL, -- credit turnover, issue value
    PEND_PQ     NUMERIC(18,6) DEFAULT 0 NOT NULL, -- receipt quantity
    PEND_RQ     NUMERIC(18,6) DEFAULT 0 NOT NULL, -- issue quantity
    PEND_TIDY   SMALLINT DEFAULT 0 NOT NULL       -- 1: a reversal, the key may be left empty
);
CREATE INDEX BAL_PEND_TRANS ON BAL_PEND (PEND_TRANS);

-- Its one row is taken by the transaction applying notes (one at a time).
CREATE TABLE BAL_APPLIER (APPLIER_RUNS BIGINT NOT NULL);
INSERT INTO BAL_APPLIER VALUES (0);

-- A transaction that settled the balances met documents committed meanwhile (BAL_SETTLE).
CREATE EXCEPTION BAL_CHANGED
    'Докато корекцията се изпълняваше, други работни места записаха документи. Корекцията е отменена: моля, изпълнете я отново.';

SET TERM ^ ;

CREATE PROCEDURE BAL_OBOR (WSMETKA VARCHAR(10), WYEAR SMALLINT, WMES SMALLINT,
    WDT NUMERIC(18,4), WKT NUMERIC(18,4), WTIDY SMALLINT)
AS
DECLARE M SMALLINT;
DECLARE S NUMERIC(18,4);
BEGIN
    IF (WDT = 0 AND WKT = 0) THEN EXIT;
    UPDATE OBOR SET
        OBOR_DTOBOROT = OBOR_DTOBOROT + IIF(OBOR_MESEC = :WMES, :WDT, 0),
        OBOR_KTOBOROT = OBOR_KTOBOROT + IIF(OBOR_MESEC = :WMES, :WKT, 0),
        OBOR_SALDO = OBOR_SALDO + IIF(OBOR_MESEC > :WMES, :WDT - :WKT, 0)
    WHERE OBOR_SMETKA = :WSMETKA AND OBOR_YEAR = :WYEAR AND OBOR_MESEC >= :WMES;
    IF (ROW_COUNT < 13 - WMES) THEN
    BEGIN
        M = WMES;
        WHILE (M <= 12) DO
        BEGIN
            IF (NOT EXISTS (SELECT 1 FROM OBOR WHERE OBOR_SMETKA = :WSMETKA
                    AND OBOR_YEAR = :WYEAR AND OBOR_MESEC = :M)) THEN
            BEGIN
                S = 0;
                SELECT OBOR_SALDO + OBOR_DTOBOROT - OBOR_KTOBOROT FROM OBOR
                    WHERE OBOR_SMETKA = :WSMETKA AND OBOR_YEAR = :WYEAR AND OBOR_MESEC = :M - 1
                    INTO :S;
                INSERT INTO OBOR (OBOR_SMETKA, OBOR_YEAR, OBOR_MESEC, OBOR_SALDO,
                        OBOR_DTOBOROT, OBOR_KTOBOROT)
                    VALUES (:WSMETKA, :WYEAR, :M, COALESCE(:S, 0),
                        IIF(:M = :WMES, :WDT, 0), IIF(:M = :WMES, :WKT, 0));
            END
            M = M + 1;
        END
    END
    IF (WTIDY = 1) THEN
        IF (NOT EXISTS (SELECT 1 FROM OBOR WHERE OBOR_SMETKA = :WSMETKA AND OBOR_YEAR = :WYEAR
                AND (OBOR_SALDO <> 0 OR OBOR_DTOBOROT <> 0 OR OBOR_KTOBOROT <> 0))) THEN
            DELETE FROM OBOR WHERE OBOR_SMETKA = :WSMETKA AND OBOR_YEAR = :WYEAR;
END^

CREATE PROCEDURE BAL_ANAL (WKEY INTEGER, WYEAR SMALLINT, WMES SMALLINT,
    WDT NUMERIC(18,4), WKT NUMERIC(18,4), WTIDY SMALLINT)
AS
DECLARE M SMALLINT;
DECLARE S NUMERIC(18,4);
BEGIN
    IF (WDT = 0 AND WKT = 0) THEN EXIT;
    UPDATE ANAL SET
        ANAL_DTOBOROT = ANAL_DTOBOROT + IIF(ANAL_MESEC = :WMES, :WDT, 0),
        ANAL_KTOBOROT = ANAL_KTOBOROT + IIF(ANAL_MESEC = :WMES, :WKT, 0),
        ANAL_SALDO = ANAL_SALDO + IIF(ANAL_MESEC > :WMES, :WDT - :WKT, 0)
    WHERE ANAL_KEY = :WKEY AND ANAL_YEAR = :WYEAR AND ANAL_MESEC >= :WMES;
    IF (ROW_COUNT < 13 - WMES) THEN
    BEGIN
        M = WMES;
        WHILE (M <= 12) DO
        BEGIN
            IF (NOT EXISTS (SELECT 1 FROM ANAL WHERE ANAL_KEY = :WKEY
                    AND ANAL_YEAR = :WYEAR AND ANAL_MESEC = :M)) THEN
            BEGIN
                S = 0;
                SELECT ANAL_SALDO + ANAL_DTOBOROT - ANAL_KTOBOROT FROM ANAL
                    WHERE ANAL_KEY = :WKEY AND ANAL_YEAR = :WYEAR AND ANAL_MESEC = :M - 1
                    INTO :S;
                INSERT INTO ANAL (ANAL_KEY, ANAL_YEAR, ANAL_MESEC, ANAL_SALDO,
                        ANAL_DTOBOROT, ANAL_KTOBOROT)
                    VALUES (:WKEY, :WYEAR, :M, COALESCE(:S, 0),
                        IIF(:M = :WMES, :WDT, 0), IIF(:M = :WMES, :WKT, 0));
            END
            M = M + 1;
        END
    END
    IF (WTIDY = 1) THEN
        IF (NOT EXISTS (SELECT 1 FROM ANAL WHERE ANAL_KEY = :WKEY AND ANAL_YEAR = :WYEAR
                AND (ANAL_SALDO <> 0 OR ANAL_DTOBOROT <> 0 OR ANAL_KTOBOROT <> 0))) THEN
            DELETE FROM ANAL WHERE ANAL_KEY = :WKEY AND ANAL_YEAR = :WYEAR;
END^

CREATE PROCEDURE BAL_VNAL (WKEY INTEGER, WVAL VARCHAR(4), WYEAR SMALLINT, WMES SMALLINT,
    WPQ NUMERIC(18,6), WPS NUMERIC(18,4), WRQ NUMERIC(18,6), WRS NUMERIC(18,4), WTIDY SMALLINT)
AS
DECLARE M SMALLINT;
DECLARE Q NUMERIC(18,6);
DECLARE S NUMERIC(18,4);
BEGIN
    IF (WPQ = 0 AND WPS = 0 AND WRQ = 0 AND WRS = 0) THEN EXIT;
    UPDATE VNAL SET
        VNAL_PRIHQ = VNAL_PRIHQ + IIF(VNAL_MESEC = :WMES, :WPQ, 0),
        VNAL_PRIHS = VNAL_PRIHS + IIF(VNAL_MESEC = :WMES, :WPS, 0),
        VNAL_RAZHQ = VNAL_RAZHQ + IIF(VNAL_MESEC = :WMES, :WRQ, 0),
        VNAL_RAZHS = VNAL_RAZHS + IIF(VNAL_MESEC = :WMES, :WRS, 0),
        VNAL_SALQ = VNAL_SALQ + IIF(VNAL_MESEC > :WMES, :WPQ - :WRQ, 0),
        VNAL_SALS = VNAL_SALS + IIF(VNAL_MESEC > :WMES, :WPS - :WRS, 0)
    WHERE VNAL_ANALKEY = :WKEY AND VNAL_VAL = :WVAL AND VNAL_YEAR = :WYEAR
        AND VNAL_MESEC >= :WMES;
    IF (ROW_COUNT < 13 - WMES) THEN
    BEGIN
        M = WMES;
        WHILE (M <= 12) DO
        BEGIN
            IF (NOT EXISTS (SELECT 1 FROM VNAL WHERE VNAL_ANALKEY = :WKEY AND VNAL_VAL = :WVAL
                    AND VNAL_YEAR = :WYEAR AND VNAL_MESEC = :M)) THEN
            BEGIN
                Q = 0;
                S = 0;
                SELECT VNAL_SALQ + VNAL_PRIHQ - VNAL_RAZHQ, VNAL_SALS + VNAL_PRIHS - VNAL_RAZHS
                    FROM VNAL WHERE VNAL_ANALKEY = :WKEY AND VNAL_VAL = :WVAL
                    AND VNAL_YEAR = :WYEAR AND VNAL_MESEC = :M - 1
                    INTO :Q, :S;
                INSERT INTO VNAL (VNAL_ANALKEY, VNAL_VAL, VNAL_YEAR, VNAL_MESEC, VNAL_SALQ,
                        VNAL_SALS, VNAL_PRIHQ, VNAL_PRIHS, VNAL_RAZHQ, VNAL_RAZHS)
                    VALUES (:WKEY, :WVAL, :WYEAR, :M, COALESCE(:Q, 0), COALESCE(:S, 0),
                        IIF(:M = :WMES, :WPQ, 0), IIF(:M = :WMES, :WPS, 0),
                        IIF(:M = :WMES, :WRQ, 0), IIF(:M = :WMES, :WRS, 0));
            END
            M = M + 1;
        END
    END
    IF (WTIDY = 1) THEN
        IF (NOT EXISTS (SELECT 1 FROM VNAL WHERE VNAL_ANALKEY = :WKEY AND VNAL_VAL = :WVAL
                AND VNAL_YEAR = :WYEAR AND (VNAL_SALQ <> 0 OR VNAL_SALS <> 0 OR VNAL_PRIHQ <> 0
                OR VNAL_PRIHS <> 0 OR VNAL_RAZHQ <> 0 OR VNAL_RAZHS <> 0))) THEN
            DELETE FROM VNAL WHERE VNAL_ANALKEY = :WKEY AND VNAL_VAL = :WVAL
                AND VNAL_YEAR = :WYEAR;
END^

CREATE PROCEDURE BAL_MNAL (WKEY INTEGER, WMAT VARCHAR(21), WYEAR SMALLINT, WMES SMALLINT,
    WPQ NUMERIC(18,6), WPS NUMERIC(18,4), WRQ NUMERIC(18,6), WRS NUMERIC(18,4), WTIDY SMALLINT)
AS
DECLARE M SMALLINT;
DECLARE Q NUMERIC(18,6);
DECLARE S NUMERIC(18,4);
BEGIN
    IF (WPQ = 0 AND WPS = 0 AND WRQ = 0 AND WRS = 0) THEN EXIT;
    UPDATE MNAL SET
        MNAL_PRIHQ = MNAL_PRIHQ + IIF(MNAL_MESEC = :WMES, :WPQ, 0),
        MNAL_PRIHS = MNAL_PRIHS + IIF(MNAL_MESEC = :WMES, :WPS, 0),
        MNAL_RAZHQ = MNAL_RAZHQ + IIF(MNAL_MESEC = :WMES, :WRQ, 0),
        MNAL_RAZHS = MNAL_RAZHS + IIF(MNAL_MESEC = :WMES, :WRS, 0),
        MNAL_SALQ = MNAL_SALQ + IIF(MNAL_MESEC > :WMES, :WPQ - :WRQ, 0),
        MNAL_SALS = MNAL_SALS + IIF(MNAL_MESEC > :WMES, :WPS - :WRS, 0)
    WHERE MNAL_ANALKEY = :WKEY AND MNAL_MAT = :WMAT AND MNAL_YEAR = :WYEAR
        AND MNAL_MESEC >= :WMES;
    IF (ROW_COUNT < 13 - WMES) THEN
    BEGIN
        M = WMES;
        WHILE (M <= 12) DO
        BEGIN
            IF (NOT EXISTS (SELECT 1 FROM MNAL WHERE MNAL_ANALKEY = :WKEY AND MNAL_MAT = :WMAT
                    AND MNAL_YEAR = :WYEAR AND MNAL_MESEC = :M)) THEN
            BEGIN
                Q = 0;
                S = 0;
                SELECT MNAL_SALQ + MNAL_PRIHQ - MNAL_RAZHQ, MNAL_SALS + MNAL_PRIHS - MNAL_RAZHS
                    FROM MNAL WHERE MNAL_ANALKEY = :WKEY AND MNAL_MAT = :WMAT
                    AND MNAL_YEAR = :WYEAR AND MNAL_MESEC = :M - 1
                    INTO :Q, :S;
                INSERT INTO MNAL (MNAL_ANALKEY, MNAL_MAT, MNAL_YEAR, MNAL_MESEC, MNAL_SALQ,
                        MNAL_SALS, MNAL_PRIHQ, MNAL_PRIHS, MNAL_RAZHQ, MNAL_RAZHS)
                    VALUES (:WKEY, :WMAT, :WYEAR, :M, COALESCE(:Q, 0), COALESCE(:S, 0),
                        IIF(:M = :WMES, :WPQ, 0), IIF(:M = :WMES, :WPS, 0),
                        IIF(:M = :WMES, :WRQ, 0), IIF(:M = :WMES, :WRS, 0));
            END
            M = M + 1;
        END
    END
    IF (WTIDY = 1) THEN
        IF (NOT EXISTS (SELECT 1 FROM MNAL WHERE MNAL_ANALKEY = :WKEY AND MNAL_MAT = :WMAT
                AND MNAL_YEAR = :WYEAR AND (MNAL_SALQ <> 0 OR MNAL_SALS <> 0 OR MNAL_PRIHQ <> 0
                OR MNAL_PRIHS <> 0 OR MNAL_RAZHQ <> 0 OR MNAL_RAZHS <> 0))) THEN
            DELETE FROM MNAL WHERE MNAL_ANALKEY = :WKEY AND MNAL_MAT = :WMAT
                AND MNAL_YEAR = :WYEAR;
END^

-- Applies one key's summed change.
CREATE PROCEDURE BAL_APPLY_KEY (T SMALLINT, S VARCHAR(10), K INTEGER, C VARCHAR(21),
    Y SMALLINT, M SMALLINT, DT NUMERIC(18,4), KT NUMERIC(18,4), PQ NUMERIC(18,6),
    RQ NUMERIC(18,6), TIDY SMALLINT, T0 TIMESTAMP)
AS
DECLARE N INTEGER;
BEGIN
    -- A row another transaction held until it committed ("deadlock - update conflicts"), or a
    -- first row of a key that another transaction created meanwhile: this key's change is
    -- undone and made again on the rows as they are now. A true deadlock (with a writer that
    -- does not keep the order) is given up after ten seconds.
    N = 0;
    WHILE (1 = 1) DO
    BEGIN
        N = N + 1;
        IF (T = 1) THEN
            EXECUTE PROCEDURE BAL_OBOR(:S, :Y, :M, :DT, :KT, :TIDY);
        ELSE IF (T = 2) THEN
            EXECUTE PROCEDURE BAL_ANAL(:K, :Y, :M, :DT, :KT, :TIDY);
        ELSE IF (T = 3) THEN
            EXECUTE PROCEDURE BAL_VNAL(:K, :C, :Y, :M, :PQ, :DT, :RQ, :KT, :TIDY);
        ELSE
            EXECUTE PROCEDURE BAL_MNAL(:K, :C, :Y, :M, :PQ, :DT, :RQ, :KT, :TIDY);
        LEAVE;
        WHEN GDSCODE deadlock, GDSCODE unique_key_violation, GDSCODE no_dup DO
            IF (N >= 200 OR DATEDIFF(SECOND FROM T0 TO CAST('NOW' AS TIMESTAMP)) > 10) THEN
                EXCEPTION;
    END
END^

-- Applies the notes of transaction WTRANS, or every note it can see when WTRANS is 0, and
-- deletes them. APPLIED: the notes applied.
CREATE PROCEDURE BAL_APPLY_NOTES (WTRANS BIGINT)
RETURNS (APPLIED INTEGER)
AS
DECLARE DK CHAR(8) CHARACTER SET OCTETS;
DECLARE T SMALLINT;
DECLARE S VARCHAR(10);
DECLARE K INTEGER;
DECLARE C VARCHAR(21);
DECLARE Y SMALLINT;
DECLARE M SMALLINT;
DECLARE DT NUMERIC(18,4);
DECLARE KT NUMERIC(18,4);
DECLARE PQ NUMERIC(18,6);
DECLARE RQ NUMERIC(18,6);
DECLARE TIDY SMALLINT;
DECLARE T1 SMALLINT;
DECLARE S1 VARCHAR(10);
DECLARE K1 INTEGER;
DECLARE C1 VARCHAR(21);
DECLARE Y1 SMALLINT;
DECLARE M1 SMALLINT;
DECLARE SDT NUMERIC(18,4);
DECLARE SKT NUMERIC(18,4);
DECLARE SPQ NUMERIC(18,6);
DECLARE SRQ NUMERIC(18,6);
DECLARE STIDY SMALLINT;
DECLARE T0 TIMESTAMP;
BEGIN
    APPLIED = 0;
    T0 = CAST('NOW' AS TIMESTAMP);
    T1 = NULL;
    -- Note by note in key order, each deleted by its own row key: a note committed while this
    -- runs is neither applied nor deleted here (the sort has taken the notes as they were).
    FOR SELECT RDB$DB_KEY, PEND_TABLE, PEND_SMETKA, PEND_KEY, PEND_CODE, PEND_YEAR, PEND_MES,
            PEND_DT, PEND_KT, PEND_PQ, PEND_RQ, PEND_TIDY
        FROM BAL_PEND WHERE PEND_TRANS = :WTRANS OR :WTRANS = 0
        ORDER BY PEND_TABLE, PEND_SMETKA, PEND_KEY, PEND_CODE, PEND_YEAR, PEND_MES
        INTO :DK, :T, :S, :K, :C, :Y, :M, :DT, :KT, :PQ, :RQ, :TIDY
    DO
    BEGIN
        IF (T1 IS NOT NULL AND (T <> T1 OR S <> S1 OR K <> K1 OR C <> C1 OR Y <> Y1
                OR M <> M1)) THEN
        BEGIN
            EXECUTE PROCEDURE BAL_APPLY_KEY(:T1, :S1, :K1, :C1, :Y1, :M1, :SDT, :SKT, :SPQ,
                :SRQ, :STIDY, :T0);
            T1 = NULL;
        END
        IF (T1 IS NULL) THEN
        BEGIN
            T1 = T; S1 = S; K1 = K; C1 = C; Y1 = Y; M1 = M;
            SDT = 0; SKT = 0; SPQ = 0; SRQ = 0; STIDY = 0;
        END
        SDT = SDT + DT;
        SKT = SKT + KT;
        SPQ = SPQ + PQ;
        SRQ = SRQ + RQ;
        IF (TIDY > STIDY) THEN STIDY = TIDY;
        DELETE FROM BAL_PEND WHERE RDB$DB_KEY = :DK;
        APPLIED = APPLIED + 1;
    END
    IF (T1 IS NOT NULL) THEN
        EXECUTE PROCEDURE BAL_APPLY_KEY(:T1, :S1, :K1, :C1, :Y1, :M1, :SDT, :SKT, :SPQ, :SRQ,
            :STIDY, :T0);
END^

-- Applies the transaction's own notes (see "When" above).
CREATE PROCEDURE BAL_FLUSH
AS
DECLARE N INTEGER;
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM BAL_PEND WHERE PEND_TRANS = CURRENT_TRANSACTION)) THEN EXIT;
    EXECUTE PROCEDURE BAL_APPLY_NOTES(CURRENT_TRANSACTION) RETURNING_VALUES :N;
END^

-- Applies every committed note, one applier at a time. APPLIED: the notes applied (0: the
-- caller may roll back, nothing was changed but the applier's row).
CREATE PROCEDURE BAL_APPLY
RETURNS (APPLIED INTEGER)
AS
DECLARE N INTEGER;
DECLARE T0 TIMESTAMP;
BEGIN
    APPLIED = 0;
    IF (NOT EXISTS (SELECT 1 FROM BAL_PEND)) THEN EXIT;
    -- Another applier holds the row until it commits, then its notes are gone: the row is taken
    -- again and the notes read as they are then.
    T0 = CAST('NOW' AS TIMESTAMP);
    N = 0;
    WHILE (1 = 1) DO
    BEGIN
        N = N + 1;
        UPDATE BAL_APPLIER SET APPLIER_RUNS = APPLIER_RUNS + 1;
        LEAVE;
        WHEN GDSCODE deadlock DO
            IF (N >= 200 OR DATEDIFF(SECOND FROM T0 TO CAST('NOW' AS TIMESTAMP)) > 10) THEN
                EXCEPTION;
    END
    EXECUTE PROCEDURE BAL_APPLY_NOTES(0) RETURNING_VALUES :APPLIED;
END^

-- Applies every note the transaction sees, its own and those of committed transactions, and
-- keeps other appliers out until it ends: for procedures that recompute balances from the
-- postings or move them between keys. A document another workplace commits while such a
-- transaction runs may or may not be among the postings it read, and its notes are applied
-- after it: so the transaction may commit only when no such notes have appeared meanwhile
-- (trigger BAL_SETTLED); otherwise it is refused and the user runs it again.
CREATE PROCEDURE BAL_SETTLE
AS
DECLARE N INTEGER;
BEGIN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'MIRT_BAL_SETTLED', '1');
    EXECUTE PROCEDURE BAL_APPLY RETURNING_VALUES :N;
END^

CREATE TRIGGER BAL_SETTLED ACTIVE ON TRANSACTION COMMIT POSITION 0
AS
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'MIRT_BAL_SETTLED') = '1') THEN
        IF (EXISTS (SELECT 1 FROM BAL_PEND WHERE PEND_TRANS <> CURRENT_TRANSACTION)) THEN
            EXCEPTION BAL_CHANGED;
END^

-- Postings: the debit side into the debit account and analytic account, the credit side
-- likewise. Both sides of one account (a transfer between its analytic accounts) simply add
-- to both turnovers.
CREATE TRIGGER CONT_BAL FOR CONT ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'MIRT_BAL_OFF') = '1') THEN EXIT;
    IF (UPDATING) THEN
        IF (NEW.CONT_YEAR = OLD.CONT_YEAR AND NEW.CONT_MESEC = OLD.CONT_MESEC
            AND NEW.CONT_DTSMET = OLD.CONT_DTSMET AND NEW.CONT_KTSMET = OLD.CONT_KTSMET
            AND NEW.CONT_DTKEY = OLD.CONT_DTKEY AND NEW.CONT_KTKEY = OLD.CONT_KTKEY
            AND NEW.CONT_SUMA = OLD.CONT_SUMA) THEN EXIT;
    IF (DELETING OR UPDATING) THEN
    BEGIN
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE,
                PEND_SMETKA, PEND_YEAR, PEND_MES, PEND_DT, PEND_TIDY)
            VALUES (CURRENT_TRANSACTION, 1,
                OLD.CONT_DTSMET, OLD.CONT_YEAR, OLD.CONT_MESEC, -OLD.CONT_SUMA, 1);
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE,
                PEND_SMETKA, PEND_YEAR, PEND_MES, PEND_KT, PEND_TIDY)
            VALUES (CURRENT_TRANSACTION, 1,
                OLD.CONT_KTSMET, OLD.CONT_YEAR, OLD.CONT_MESEC, -OLD.CONT_SUMA, 1);
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE,
                PEND_KEY, PEND_YEAR, PEND_MES, PEND_DT, PEND_TIDY)
            VALUES (CURRENT_TRANSACTION, 2,
                OLD.CONT_DTKEY, OLD.CONT_YEAR, OLD.CONT_MESEC, -OLD.CONT_SUMA, 1);
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE,
                PEND_KEY, PEND_YEAR, PEND_MES, PEND_KT, PEND_TIDY)
            VALUES (CURRENT_TRANSACTION, 2,
                OLD.CONT_KTKEY, OLD.CONT_YEAR, OLD.CONT_MESEC, -OLD.CONT_SUMA, 1);
    END
    IF (INSERTING OR UPDATING) THEN
    BEGIN
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE, PEND_SMETKA, PEND_YEAR, PEND_MES, PEND_DT)
            VALUES (CURRENT_TRANSACTION, 1,
                NEW.CONT_DTSMET, NEW.CONT_YEAR, NEW.CONT_MESEC, NEW.CONT_SUMA);
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE, PEND_SMETKA, PEND_YEAR, PEND_MES, PEND_KT)
            VALUES (CURRENT_TRANSACTION, 1,
                NEW.CONT_KTSMET, NEW.CONT_YEAR, NEW.CONT_MESEC, NEW.CONT_SUMA);
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE, PEND_KEY, PEND_YEAR, PEND_MES, PEND_DT)
            VALUES (CURRENT_TRANSACTION, 2,
                NEW.CONT_DTKEY, NEW.CONT_YEAR, NEW.CONT_MESEC, NEW.CONT_SUMA);
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE, PEND_KEY, PEND_YEAR, PEND_MES, PEND_KT)
            VALUES (CURRENT_TRANSACTION, 2,
                NEW.CONT_KTKEY, NEW.CONT_YEAR, NEW.CONT_MESEC, NEW.CONT_SUMA);
    END
END^

-- Currency lines: TIPKONT 1 (debit side) is a receipt, 2 (credit side) an issue.
CREATE TRIGGER VDOC_BAL FOR VDOC ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'MIRT_BAL_OFF') = '1') THEN EXIT;
    IF (UPDATING) THEN
        IF (NEW.VDOC_YEAR = OLD.VDOC_YEAR AND NEW.VDOC_MESEC = OLD.VDOC_MESEC
            AND NEW.VDOC_ANALKEY = OLD.VDOC_ANALKEY AND NEW.VDOC_VAL = OLD.VDOC_VAL
            AND NEW.VDOC_TIPKONT = OLD.VDOC_TIPKONT AND NEW.VDOC_QUANT = OLD.VDOC_QUANT
            AND NEW.VDOC_DOCST = OLD.VDOC_DOCST) THEN EXIT;
    IF (DELETING OR UPDATING) THEN
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE,
                PEND_KEY, PEND_CODE, PEND_YEAR, PEND_MES, PEND_PQ,
                PEND_DT, PEND_RQ, PEND_KT, PEND_TIDY)
            VALUES (CURRENT_TRANSACTION, 3,
                OLD.VDOC_ANALKEY, OLD.VDOC_VAL, OLD.VDOC_YEAR, OLD.VDOC_MESEC,
                IIF(OLD.VDOC_TIPKONT = 1, -OLD.VDOC_QUANT, 0),
                IIF(OLD.VDOC_TIPKONT = 1, -OLD.VDOC_DOCST, 0),
                IIF(OLD.VDOC_TIPKONT = 1, 0, -OLD.VDOC_QUANT),
                IIF(OLD.VDOC_TIPKONT = 1, 0, -OLD.VDOC_DOCST), 1);
    IF (INSERTING OR UPDATING) THEN
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE,
                PEND_KEY, PEND_CODE, PEND_YEAR, PEND_MES, PEND_PQ,
                PEND_DT, PEND_RQ, PEND_KT)
            VALUES (CURRENT_TRANSACTION, 3,
                NEW.VDOC_ANALKEY, NEW.VDOC_VAL, NEW.VDOC_YEAR, NEW.VDOC_MESEC,
                IIF(NEW.VDOC_TIPKONT = 1, NEW.VDOC_QUANT, 0),
                IIF(NEW.VDOC_TIPKONT = 1, NEW.VDOC_DOCST, 0),
                IIF(NEW.VDOC_TIPKONT = 1, 0, NEW.VDOC_QUANT),
                IIF(NEW.VDOC_TIPKONT = 1, 0, NEW.VDOC_DOCST));
END^

-- Stock lines: the same with MNAL.
CREATE TRIGGER MDOC_BAL FOR MDOC ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'MIRT_BAL_OFF') = '1') THEN EXIT;
    IF (UPDATING) THEN
        IF (NEW.MDOC_YEAR = OLD.MDOC_YEAR AND NEW.MDOC_MESEC = OLD.MDOC_MESEC
            AND NEW.MDOC_ANALKEY = OLD.MDOC_ANALKEY AND NEW.MDOC_MAT = OLD.MDOC_MAT
            AND NEW.MDOC_TIPKONT = OLD.MDOC_TIPKONT AND NEW.MDOC_QUANT = OLD.MDOC_QUANT
            AND NEW.MDOC_DOCST = OLD.MDOC_DOCST) THEN EXIT;
    IF (DELETING OR UPDATING) THEN
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE,
                PEND_KEY, PEND_CODE, PEND_YEAR, PEND_MES, PEND_PQ,
                PEND_DT, PEND_RQ, PEND_KT, PEND_TIDY)
            VALUES (CURRENT_TRANSACTION, 4,
                OLD.MDOC_ANALKEY, OLD.MDOC_MAT, OLD.MDOC_YEAR, OLD.MDOC_MESEC,
                IIF(OLD.MDOC_TIPKONT = 1, -OLD.MDOC_QUANT, 0),
                IIF(OLD.MDOC_TIPKONT = 1, -OLD.MDOC_DOCST, 0),
                IIF(OLD.MDOC_TIPKONT = 1, 0, -OLD.MDOC_QUANT),
                IIF(OLD.MDOC_TIPKONT = 1, 0, -OLD.MDOC_DOCST), 1);
    IF (INSERTING OR UPDATING) THEN
        INSERT INTO BAL_PEND (PEND_TRANS, PEND_TABLE,
                PEND_KEY, PEND_CODE, PEND_YEAR, PEND_MES, PEND_PQ,
                PEND_DT, PEND_RQ, PEND_KT)
            VALUES (CURRENT_TRANSACTION, 4,
                NEW.MDOC_ANALKEY, NEW.MDOC_MAT, NEW.MDOC_YEAR, NEW.MDOC_MESEC,
                IIF(NEW.MDOC_TIPKONT = 1, NEW.MDOC_QUANT, 0),
                IIF(NEW.MDOC_TIPKONT = 1, NEW.MDOC_DOCST, 0),
                IIF(NEW.MDOC_TIPKONT = 1, 0, NEW.MDOC_QUANT),
                IIF(NEW.MDOC_TIPKONT = 1, 0, NEW.MDOC_DOCST));
END^

SET TERM ; ^
