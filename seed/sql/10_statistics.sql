-- Indexes of the statements' periods, and the stamp of the index statistics.

-- The main book and the statement views select postings by year and month.
CREATE INDEX CONT_PERIOD_IDX ON CONT (CONT_YEAR, CONT_MESEC);

-- When the selectivity of the indexes was last measured: the posting key generator's value
-- then (one row). The program measures again when as many postings have been written since.
CREATE TABLE IDXSTAT (
    STAT_ID      SMALLINT NOT NULL,
    STAT_CONTKEY BIGINT DEFAULT 0 NOT NULL,
    STAT_TIME    TIMESTAMP,
    CONSTRAINT PK_IDXSTAT PRIMARY KEY (STAT_ID),
    CONSTRAINT CHK_IDXSTAT_ONE CHECK (STAT_ID = 1)
);
INSERT INTO IDXSTAT (STAT_ID, STAT_CONTKEY) VALUES (1, 0);

-- The turnover sheet by documents reads a period's documents in date and key order through
-- this index, without a sort of the period's postings.
CREATE INDEX DOC_ACCKEY_IDX ON DOC (DOC_ACCDATE, DOC_KEY);

-- The statements sort document numbers, archives and archive numbers as numbers when every
-- value reads as a 64-bit integer. A value of plain digits always does; these indexes find the
-- others, so that the check reads those few documents instead of every document of every year.
CREATE INDEX DOC_NUMB_TEXT_IDX ON DOC COMPUTED BY (IIF(DOC_NUMB SIMILAR TO '[0-9]{1,18}', 0, 1));
CREATE INDEX DOC_ARC_TEXT_IDX ON DOC COMPUTED BY (IIF(DOC_ARC SIMILAR TO '[0-9]{1,18}', 0, 1));
CREATE INDEX DOC_ARCN_TEXT_IDX ON DOC COMPUTED BY (IIF(DOC_ARCN SIMILAR TO '[0-9]{1,18}', 0, 1));

-- An account's postings of a period: the posting views select by account, working year and
-- accounting date, which these indexes serve as one range.
CREATE INDEX CONT_DTACC_IDX ON CONT (CONT_DTSMET, CONT_YEAR, CONT_DOCACC);
CREATE INDEX CONT_KTACC_IDX ON CONT (CONT_KTSMET, CONT_YEAR, CONT_DOCACC);

-- CONT_DOCACC is the accounting date of the posting's document whatever a writer passes, and
-- follows a change of the document's date.
SET TERM ^ ;

CREATE TRIGGER CONT_DOCACC_BIU FOR CONT ACTIVE BEFORE INSERT OR UPDATE POSITION 5
AS
BEGIN
    NEW.CONT_DOCACC = (SELECT DOC_ACCDATE FROM DOC WHERE DOC_KEY = NEW.CONT_DOCKEY);
END^

CREATE TRIGGER DOC_ACCDATE_AU FOR DOC ACTIVE AFTER UPDATE POSITION 5
AS
BEGIN
    IF (NEW.DOC_ACCDATE IS DISTINCT FROM OLD.DOC_ACCDATE) THEN
        UPDATE CONT SET CONT_DOCACC = NEW.DOC_ACCDATE WHERE CONT_DOCKEY = NEW.DOC_KEY;
END^

SET TERM ; ^
