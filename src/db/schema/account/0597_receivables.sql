-- Receivables and payables: the moves of one side since a period snapshot
-- (or inside a range of periods) over every partner, which the balances by
-- partner and the aging read without walking the whole partner ledger.
CREATE INDEX wl_mx_side ON wl_mx (Side, Period, Date, dcid, dcode, Kind, Amount);

-- The eight age buckets of the receivables aging, in order: the title the
-- analysis shows, the width in days, the first and the last day (0 for the
-- last bucket, which has no end). The account set's, written whole (all
-- eight deleted, then inserted) in one transaction by the aging dialog.
CREATE TABLE Ysyf_Zlfx (
    Ord      INTEGER      NOT NULL PRIMARY KEY,
    TITLE    VARCHAR(50)  NOT NULL DEFAULT '',
    DAY      INTEGER      NOT NULL DEFAULT 0,
    FirstDay INTEGER      NOT NULL DEFAULT 0,
    LastDay  INTEGER      NOT NULL DEFAULT 0
);

INSERT INTO Ysyf_Zlfx (Ord, TITLE, DAY, FirstDay, LastDay) VALUES
    (1, '30天以内', 30, 1, 30),
    (2, '31-60天', 30, 31, 60),
    (3, '61-90天', 30, 61, 90),
    (4, '91-180天', 90, 91, 180),
    (5, '181-365天', 185, 181, 365),
    (6, '366-730天', 365, 366, 730),
    (7, '731-1095天', 365, 731, 1095),
    (8, '1096天以上', 365, 1096, 0);

-- The reconciliation groups of the partner statements: the group number a
-- user gave a bill of the partner ledger on its receivable (Side R) or
-- payable (P), kept from one reconciliation to the next.
CREATE TABLE Wldz_zu (
    Side  VARCHAR(1) NOT NULL,
    dcode BIGINT     NOT NULL,
    ZU    INTEGER    NOT NULL DEFAULT 0,
    PRIMARY KEY (Side, dcode)
);
