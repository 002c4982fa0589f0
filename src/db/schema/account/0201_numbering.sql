-- Bill number counters beside Xb_billstyle.DJBH_Max (one counter per bill
-- type for the year) and the system value SNMax (one counter for all
-- bills): XT_djmonthNum per bill type and month ("yyyy-mm"), XT_djdayNum
-- per bill type and day ("yyyy-mm-dd"). MaxNo is the last number used.
CREATE TABLE XT_djmonthNum (
    billstyle INTEGER    NOT NULL,
    djmonth   VARCHAR(7) NOT NULL,
    MaxNo     INTEGER    NOT NULL DEFAULT 0,
    PRIMARY KEY (billstyle, djmonth)
);

CREATE TABLE XT_djdayNum (
    billstyle INTEGER     NOT NULL,
    djdate    VARCHAR(10) NOT NULL,
    MaxNo     INTEGER     NOT NULL DEFAULT 0,
    PRIMARY KEY (billstyle, djdate)
);

-- One row that every counter advance updates first, so that advances of
-- all sessions run one after another (read and write in one transaction).
CREATE TABLE XT_NumberLock (
    id INTEGER NOT NULL PRIMARY KEY,
    n  BIGINT  NOT NULL DEFAULT 0
);
