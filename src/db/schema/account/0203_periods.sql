-- The accounting period calendar: period 1..12 of the current year with
-- its first and last day ("yyyy-mm-dd"); if_jxc 1 once the period is
-- closed on the trade side, if_cw 1 once it is closed in accounting.
-- Empty until the periods are set up: the period procedures then answer
-- with the calendar months.
CREATE TABLE B_Month_jc (
    period    INTEGER     NOT NULL PRIMARY KEY,
    StartDate VARCHAR(10) NOT NULL,
    EndDate   VARCHAR(10) NOT NULL,
    if_jxc    INTEGER     NOT NULL DEFAULT 0,
    if_cw     INTEGER     NOT NULL DEFAULT 0,
    CHECK (period BETWEEN 1 AND 12)
);
