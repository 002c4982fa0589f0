-- Last prices per goods and partner (Price), stock by goods, store and
-- batch (sckgoods: price and total the cost price and amount, KC_SP_BH the
-- batch number, KC_SC_RQ the expiry date) and the stock of each goods over
-- all stores (sckgoods_cb), kept by the posting procedures. Price is
-- always found by its key: the rows live in the key's own tree.
CREATE TABLE Price (
    scid    VARCHAR(50) NOT NULL,
    dcid    VARCHAR(25) NOT NULL,
    cbprice BIGINT      NOT NULL DEFAULT 0,
    xsprice BIGINT      NOT NULL DEFAULT 0,
    agi     BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (scid, dcid)
) {{NOROWID}};

CREATE TABLE sckgoods (
    ID       {{ID}},
    scid     VARCHAR(50) NOT NULL,
    ccid     VARCHAR(25) NOT NULL,
    dcid     VARCHAR(25) NOT NULL DEFAULT '',
    qty      BIGINT      NOT NULL DEFAULT 0,
    price    BIGINT      NOT NULL DEFAULT 0,
    total    BIGINT      NOT NULL DEFAULT 0,
    KC_SP_BH VARCHAR(60) NOT NULL DEFAULT '',
    KC_SC_RQ VARCHAR(10) NOT NULL DEFAULT ''
);

-- The row of a goods, store, partner, batch and expiry. A posting changes
-- qty, total and price in place: no index holds them, so those updates
-- leave the indexes alone.
CREATE INDEX sckgoods_layer ON sckgoods (scid, ccid, dcid, KC_SP_BH, KC_SC_RQ);

-- The goods over the real warehouses: the moving-average pool and, in
-- every cost mode, the row a posting locks before it touches the goods'
-- stock. last_avg is the pool's unit cost after the last move that left
-- stock (round8(total / qty)), the cost of an issue from an empty pool.
CREATE TABLE sckgoods_cb (
    ID       {{ID}},
    scid     VARCHAR(50) NOT NULL,
    qty      BIGINT      NOT NULL DEFAULT 0,
    total    BIGINT      NOT NULL DEFAULT 0,
    last_avg BIGINT      NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX sckgoods_cb_goods ON sckgoods_cb (scid);

-- The stock moves: one signed move per side of a posted goods row and
-- stock row (Orderid = sckgoods.ID); LineNo = 2 x row number + side
-- (0 out, 1 in); cbTotal the move's cost. mx_id only orders the moves of
-- a row: nothing keeps it, so a new move simply takes the next id (no
-- counter row to keep up per insert).
CREATE TABLE kc_mx (
    mx_id    {{ROWID}},
    PostSeq  BIGINT      NOT NULL,
    LineNo   INTEGER     NOT NULL,
    dcode    BIGINT      NOT NULL,
    dj_jlid  BIGINT      NOT NULL,
    billstyle INTEGER    NOT NULL,
    Date     VARCHAR(10) NOT NULL,
    Period   INTEGER     NOT NULL,
    scid     VARCHAR(50) NOT NULL,
    ccid     VARCHAR(25) NOT NULL,
    dcid     VARCHAR(25) NOT NULL DEFAULT '',
    KC_SP_BH VARCHAR(60) NOT NULL DEFAULT '',
    KC_SC_RQ VARCHAR(10) NOT NULL DEFAULT '',
    Orderid  BIGINT      NOT NULL,
    Qty      BIGINT      NOT NULL,
    cbTotal  BIGINT      NOT NULL,
    Red_Z    VARCHAR(1)  NOT NULL DEFAULT 'F',
    zcid     VARCHAR(25) NOT NULL DEFAULT '',
    proctid  VARCHAR(25) NOT NULL DEFAULT '',
    FamB     VARCHAR(1)  NOT NULL DEFAULT 'O'
);

-- The goods' moves by store and date (the balance as of a date reads it
-- alone) also serve the re-cost's reads of a goods' moves by posting
-- order: PostSeq at its end is checked before the move itself is read.
-- A second index keyed by goods would cost every posting some ten more
-- pages (one per goods of a bill) for reads that sort their moves
-- themselves or want them in no order.
-- dj_jlid at its end makes it the index of a goods' posted rows as well
-- (dly keeps none by goods).
CREATE INDEX kc_mx_asof ON kc_mx (scid, ccid, Period, Date, Qty, cbTotal, PostSeq, dj_jlid);
-- The last price of a goods (and partner) after a row no longer counts (a
-- red reversal, a delete, a change): the goods' purchase and sale moves by
-- posting order, so that the refresh reads back from the newest one to
-- the first live row instead of every row of the goods. Only the moves of
-- the price-setting types that are no reversal's own (a leaf per goods
-- row of a purchase or sale); readers state the condition
-- (PostedGoodsRows.h).
CREATE INDEX kc_mx_purchase_price ON kc_mx (scid, PostSeq, dj_jlid) WHERE Red_Z = 'F' AND (billstyle = 34 OR billstyle = 161);
CREATE INDEX kc_mx_sale_price ON kc_mx (scid, PostSeq, dj_jlid) WHERE Red_Z = 'F' AND billstyle BETWEEN 11 AND 12;
-- The moves of a bill and of one of its rows (a bill's rows are
-- consecutive, so one index serves both; a read by row names its bill).
CREATE INDEX kc_mx_bill ON kc_mx (dcode, dj_jlid);

-- Closing stock per closed period (layer rows and goods pools); the
-- period OpenPeriod - 1 (0 when it is 1) holds the openings.
CREATE TABLE kc_qm (
    Period  INTEGER     NOT NULL,
    scid    VARCHAR(50) NOT NULL,
    ccid    VARCHAR(25) NOT NULL,
    Orderid BIGINT      NOT NULL,
    dcid    VARCHAR(25) NOT NULL DEFAULT '',
    Qty     BIGINT      NOT NULL DEFAULT 0,
    cbTotal BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Period, scid, ccid, Orderid)
);

CREATE TABLE kc_cb_qm (
    Period  INTEGER     NOT NULL,
    scid    VARCHAR(50) NOT NULL,
    Qty     BIGINT      NOT NULL DEFAULT 0,
    cbTotal BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Period, scid)
);

-- The book stock moves of each closed trade period per goods, store, bill
-- type and direction (Side 1 received, Qty > 0; 0 issued), kept beside the
-- snapshot so that a summary of moves over closed periods does not read
-- their moves. A row with scid '' (and nothing else) marks a period whose
-- moves are kept; a closed period without it (closed by an older program)
-- is read from kc_mx.
CREATE TABLE kc_qm_bd (
    Period    INTEGER     NOT NULL,
    scid      VARCHAR(50) NOT NULL,
    ccid      VARCHAR(25) NOT NULL,
    billstyle INTEGER     NOT NULL,
    Side      INTEGER     NOT NULL,
    Qty       BIGINT      NOT NULL DEFAULT 0,
    cbTotal   BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Period, scid, ccid, billstyle, Side)
);

-- The opening book stock entered before the books are opened, by goods,
-- store (and partner of a consignment position), batch and expiry date:
-- quantity, unit cost and amount; opening the books copies it into
-- sckgoods, sckgoods_cb and the snapshot of the period before the first.
CREATE TABLE qsckgoods (
    ID       {{ID}},
    scid     VARCHAR(50) NOT NULL,
    ccid     VARCHAR(25) NOT NULL,
    dcid     VARCHAR(25) NOT NULL DEFAULT '',
    KC_SP_BH VARCHAR(60) NOT NULL DEFAULT '',
    KC_SC_RQ VARCHAR(10) NOT NULL DEFAULT '',
    Qty      BIGINT      NOT NULL DEFAULT 0,
    Price    BIGINT      NOT NULL DEFAULT 0,
    Total    BIGINT      NOT NULL DEFAULT 0,
    JHPrice  BIGINT      NOT NULL DEFAULT 0,
    CBCY     BIGINT      NOT NULL DEFAULT 0
);

CREATE INDEX qsckgoods_key ON qsckgoods (scid, ccid, dcid, KC_SP_BH, KC_SC_RQ);

-- Serial numbers in book stock.
CREATE TABLE xb_xlhno (
    ID      {{ID}},
    scid    VARCHAR(50) NOT NULL,
    xlh_no  VARCHAR(60) NOT NULL,
    ccid    VARCHAR(25) NOT NULL,
    Orderid BIGINT      NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX xb_xlhno_serial ON xb_xlhno (scid, xlh_no);
