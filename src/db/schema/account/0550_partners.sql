-- Partner balances moved by posted bills, and the settlement of open bills.
--
-- ction keeps the current sides of each partner: SKTOTAL receivable (R),
-- FKTOTAL payable (P), FC_SPJ shipped goods at price (F), WTTOTAL goods
-- consigned out at price (W), TTTOTAL goods consigned in at price (T); the
-- openings SKTotal00, FkTotal00, FC_SP00 (shipped at cost), FC_SPJ00 and
-- WTJS (consigned out at the settlement price). Money of scale 4.
ALTER TABLE ction ADD COLUMN FKTOTAL BIGINT NOT NULL DEFAULT 0;
ALTER TABLE ction ADD COLUMN WTTOTAL BIGINT NOT NULL DEFAULT 0;
ALTER TABLE ction ADD COLUMN TTTOTAL BIGINT NOT NULL DEFAULT 0;
ALTER TABLE ction ADD COLUMN FC_SP00 BIGINT NOT NULL DEFAULT 0;
ALTER TABLE ction ADD COLUMN FC_SPJ00 BIGINT NOT NULL DEFAULT 0;
ALTER TABLE ction ADD COLUMN WTJS BIGINT NOT NULL DEFAULT 0;

-- The partner ledger: one signed move per bill, side and kind. Side R, P,
-- F, W or T; Kind 'B' the bill's amount, 'G' the part paid or received on
-- the bill itself, 'O' an opening. Amount + raises the side. wl_id is
-- kept by nothing: a new move takes the next id.
CREATE TABLE wl_mx (
    wl_id     {{ROWID}},
    PostSeq   BIGINT      NOT NULL DEFAULT 0,
    dcode     BIGINT      NOT NULL DEFAULT 0,
    billstyle INTEGER     NOT NULL DEFAULT 0,
    Date      VARCHAR(10) NOT NULL DEFAULT '',
    Period    INTEGER     NOT NULL DEFAULT 0,
    dcid      VARCHAR(25) NOT NULL,
    zcid      VARCHAR(25) NOT NULL DEFAULT '',
    proctid   VARCHAR(25) NOT NULL DEFAULT '',
    Side      VARCHAR(1)  NOT NULL,
    Kind      VARCHAR(1)  NOT NULL,
    Amount    BIGINT      NOT NULL DEFAULT 0,
    DueDate   VARCHAR(10) NOT NULL DEFAULT '',
    Red_Z     VARCHAR(1)  NOT NULL DEFAULT 'F'
);

CREATE INDEX wl_mx_asof ON wl_mx (dcid, Side, Period, Date, Amount);
CREATE INDEX wl_mx_bill ON wl_mx (dcode);

-- The partner sides at the end of each closed trade period.
CREATE TABLE wl_qm (
    Period INTEGER     NOT NULL,
    dcid   VARCHAR(25) NOT NULL,
    Side   VARCHAR(1)  NOT NULL,
    Amount BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Period, dcid, Side)
);

-- Beside each closed trade period's partner snapshot, what the partner's
-- raising bills (sales 11, 26, 45 on the receivable, purchases 6, 34, 161
-- on the payable) raised and its receipts 4 and payments 66 lowered in
-- that period, each side in its own sense, so that a year's increase and
-- decrease up to a date is these rows plus the moves since the snapshot;
-- rows of both 0 left out.
CREATE TABLE wl_qm_ys (
    Period  INTEGER     NOT NULL,
    dcid    VARCHAR(25) NOT NULL,
    Added   BIGINT      NOT NULL DEFAULT 0,
    Lowered BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Period, dcid)
);

-- Settlement: the bill dcode (0 a row without a bill) settled by the bill
-- dcoded for total (+ a credit on the partner's side: money received on a
-- receivable, a payable reduced by a payment is negative). nType 1 the
-- receivable side, 2 the payable side. The row of a bill settling itself
-- (dcode = dcoded) is the part paid on the bill, booked by its posting.
-- ID only orders the rows (kept by nothing, so without a counter).
CREATE TABLE Mflow_Gather (
    ID      {{ROWID}},
    dcode   BIGINT      NOT NULL DEFAULT 0,
    dcoded  BIGINT      NOT NULL,
    dcid    VARCHAR(25) NOT NULL DEFAULT '',
    total   BIGINT      NOT NULL DEFAULT 0,
    nType   INTEGER     NOT NULL DEFAULT 0,
    posted  INTEGER     NOT NULL DEFAULT 0
);

CREATE INDEX Mflow_Gather_settled ON Mflow_Gather (dcode);
CREATE INDEX Mflow_Gather_settling ON Mflow_Gather (dcoded, dcode);
