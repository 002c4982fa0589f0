-- Bills: headers, rows and serial numbers (the accounting vouchers have
-- tables of their own, Pz_sd_lead and Pz_sd).
--
-- sd_lead holds the header of every bill except orders. Draft is the
-- state: 1 draft, 2 posted, 3 temporary (being written), 4 waiting for
-- audit, 5 audit begun, 6 audit marked wrong, 8 opening bill (170, 171).
-- The rows of a header in states 1, 3..6 and 8 live in cddraft, those of a
-- posted bill in dly; both tables have the same
-- columns, so posting moves rows without changing them. Money is BIGINT
-- of scale 4, quantities, prices and rates BIGINT of scale 8.
--
-- The rows of a posted bill carry its effect with a sign: goods rows
-- (scid set) +qty and +cbtotal into the store ccid, - out of it; account
-- rows (scid empty) total = debit - credit on acid for the partner dcid.
CREATE TABLE sd_lead (
    dcode           {{ID}},
    Date            VARCHAR(10)  NOT NULL DEFAULT '',
    Number          VARCHAR(60)  NOT NULL DEFAULT '',
    billstyle       INTEGER      NOT NULL DEFAULT 0,
    ZY              VARCHAR(250) NOT NULL DEFAULT '',
    BZ              INTEGER      NOT NULL DEFAULT 0,
    dcid            VARCHAR(25)  NOT NULL DEFAULT '',
    zcid            VARCHAR(25)  NOT NULL DEFAULT '',
    ccid            VARCHAR(25)  NOT NULL DEFAULT '',
    ccid2           VARCHAR(25)  NOT NULL DEFAULT '',
    proctid         VARCHAR(25)  NOT NULL DEFAULT '',
    IF_DJSH         VARCHAR(25)  NOT NULL DEFAULT '',
    Period          INTEGER      NOT NULL DEFAULT 0,
    Draft           INTEGER      NOT NULL DEFAULT 3,
    ZDR             VARCHAR(25)  NOT NULL DEFAULT '',
    Checke          VARCHAR(25)  NOT NULL DEFAULT '',
    accte           VARCHAR(25)  NOT NULL DEFAULT '',
    Red_Z           VARCHAR(1)   NOT NULL DEFAULT 'F',
    RED_ndx         VARCHAR(1)   NOT NULL DEFAULT 'F',
    Attach          INTEGER      NOT NULL DEFAULT 0,
    BL_LX           INTEGER      NOT NULL DEFAULT 0,
    DJSJ_RQ         VARCHAR(10)  NOT NULL DEFAULT '',
    zdy1            VARCHAR(100) NOT NULL DEFAULT '',
    zdy2            VARCHAR(100) NOT NULL DEFAULT '',
    zdy3            VARCHAR(100) NOT NULL DEFAULT '',
    zdy4            VARCHAR(100) NOT NULL DEFAULT '',
    zdy5            VARCHAR(100) NOT NULL DEFAULT '',
    SourceNumber    VARCHAR(60)  NOT NULL DEFAULT '',
    Sourcedcode     BIGINT       NOT NULL DEFAULT 0,
    Sourcebillstyle INTEGER      NOT NULL DEFAULT 0,
    DJJE            BIGINT       NOT NULL DEFAULT 0,
    TS_type         INTEGER      NOT NULL DEFAULT 0,
    XJ_JS           INTEGER      NOT NULL DEFAULT 0,
    zcid2           VARCHAR(25)  NOT NULL DEFAULT '',
    PostSeq         BIGINT       NOT NULL DEFAULT 0,
    GXZT            INTEGER      NOT NULL DEFAULT 0,
    PostedTo        BIGINT       NOT NULL DEFAULT 0,
    Recosted        INTEGER      NOT NULL DEFAULT 0,
    VchState        INTEGER      NOT NULL DEFAULT 0
);

-- zcid2 the other handler; PostSeq the posting order (drawn at the first
-- post, kept through changes, 0 unposted): per goods it is the cost order;
-- GXZT the lock counter (+ 1 on every change, delete, reversal, re-cost);
-- PostedTo on a draft the bill posted from it; Recosted 1 after a re-cost
-- changed the bill's costs; VchState 0 no voucher entry, 1 queued, 2 in a voucher.
CREATE INDEX sd_lead_type ON sd_lead (billstyle, Draft);
CREATE INDEX sd_lead_style_date ON sd_lead (billstyle, Date, dcode);
CREATE INDEX sd_lead_number ON sd_lead (billstyle, Number);
CREATE INDEX sd_lead_partner ON sd_lead (dcid, Date);
CREATE INDEX sd_lead_maker ON sd_lead (Draft, ZDR);
CREATE INDEX sd_lead_period ON sd_lead (Period);
CREATE INDEX sd_lead_postseq ON sd_lead (PostSeq);

{{SEQUENCE:PostSeq}};

-- Rows of drafts and of bills being written.
CREATE TABLE cddraft (
    dj_jlid       {{ID}},
    dcode         BIGINT       NOT NULL,
    billstyle     INTEGER      NOT NULL DEFAULT 0,
    date          VARCHAR(10)  NOT NULL DEFAULT '',
    period        INTEGER      NOT NULL DEFAULT 0,
    acid          VARCHAR(50)  NOT NULL DEFAULT '',
    dcid          VARCHAR(25)  NOT NULL DEFAULT '',
    zcid          VARCHAR(25)  NOT NULL DEFAULT '',
    ccid          VARCHAR(25)  NOT NULL DEFAULT '',
    ccid2         VARCHAR(25)  NOT NULL DEFAULT '',
    scid          VARCHAR(50) NOT NULL DEFAULT '',
    proctid       VARCHAR(25)  NOT NULL DEFAULT '',
    zcid2         VARCHAR(25)  NOT NULL DEFAULT '',
    red_Z         VARCHAR(1)   NOT NULL DEFAULT 'F',
    zdy1          VARCHAR(100) NOT NULL DEFAULT '',
    zdy2          VARCHAR(100) NOT NULL DEFAULT '',
    zdy3          VARCHAR(100) NOT NULL DEFAULT '',
    zdy4          VARCHAR(100) NOT NULL DEFAULT '',
    zdy5          VARCHAR(100) NOT NULL DEFAULT '',
    SP_PH         VARCHAR(60)  NOT NULL DEFAULT '',
    SC_RQ         VARCHAR(10)  NOT NULL DEFAULT '',
    goodsno       INTEGER      NOT NULL DEFAULT 0,
    cbsf          INTEGER      NOT NULL DEFAULT 0,
    unit          INTEGER      NOT NULL DEFAULT 1,
    usedtype      INTEGER      NOT NULL DEFAULT 1,
    qty           BIGINT       NOT NULL DEFAULT 0,
    price         BIGINT       NOT NULL DEFAULT 0,
    total         BIGINT       NOT NULL DEFAULT 0,
    agi           BIGINT       NOT NULL DEFAULT 0,
    agiprice      BIGINT       NOT NULL DEFAULT 0,
    agitotal      BIGINT       NOT NULL DEFAULT 0,
    cbprice       BIGINT       NOT NULL DEFAULT 0,
    cbtotal       BIGINT       NOT NULL DEFAULT 0,
    tax           BIGINT       NOT NULL DEFAULT 0,
    HS_price      BIGINT       NOT NULL DEFAULT 0,
    HS_total      BIGINT       NOT NULL DEFAULT 0,
    CJ_total      BIGINT       NOT NULL DEFAULT 0,
    JF_Ttotal     BIGINT       NOT NULL DEFAULT 0,
    DF_Ttotal     BIGINT       NOT NULL DEFAULT 0,
    Notes         VARCHAR(250) NOT NULL DEFAULT '',
    XL_BH         BIGINT       NOT NULL DEFAULT 0,
    Sourcedj_jlid BIGINT       NOT NULL DEFAULT 0,
    KP_total      BIGINT       NOT NULL DEFAULT 0,
    ToQty         BIGINT       NOT NULL DEFAULT 0,
    RED_ndx       VARCHAR(1)   NOT NULL DEFAULT 'F',
    DJ_BZmx       INTEGER      NOT NULL DEFAULT 0,
    FamB          VARCHAR(1)   NOT NULL DEFAULT 'O'
);

CREATE INDEX cddraft_bill ON cddraft (dcode);
CREATE INDEX cddraft_goods ON cddraft (billstyle, scid);

-- Rows of posted bills.
CREATE TABLE dly (
    dj_jlid       {{ID}},
    dcode         BIGINT       NOT NULL,
    billstyle     INTEGER      NOT NULL DEFAULT 0,
    date          VARCHAR(10)  NOT NULL DEFAULT '',
    period        INTEGER      NOT NULL DEFAULT 0,
    acid          VARCHAR(50)  NOT NULL DEFAULT '',
    dcid          VARCHAR(25)  NOT NULL DEFAULT '',
    zcid          VARCHAR(25)  NOT NULL DEFAULT '',
    ccid          VARCHAR(25)  NOT NULL DEFAULT '',
    ccid2         VARCHAR(25)  NOT NULL DEFAULT '',
    scid          VARCHAR(50) NOT NULL DEFAULT '',
    proctid       VARCHAR(25)  NOT NULL DEFAULT '',
    zcid2         VARCHAR(25)  NOT NULL DEFAULT '',
    red_Z         VARCHAR(1)   NOT NULL DEFAULT 'F',
    zdy1          VARCHAR(100) NOT NULL DEFAULT '',
    zdy2          VARCHAR(100) NOT NULL DEFAULT '',
    zdy3          VARCHAR(100) NOT NULL DEFAULT '',
    zdy4          VARCHAR(100) NOT NULL DEFAULT '',
    zdy5          VARCHAR(100) NOT NULL DEFAULT '',
    SP_PH         VARCHAR(60)  NOT NULL DEFAULT '',
    SC_RQ         VARCHAR(10)  NOT NULL DEFAULT '',
    goodsno       INTEGER      NOT NULL DEFAULT 0,
    cbsf          INTEGER      NOT NULL DEFAULT 0,
    unit          INTEGER      NOT NULL DEFAULT 1,
    usedtype      INTEGER      NOT NULL DEFAULT 1,
    qty           BIGINT       NOT NULL DEFAULT 0,
    price         BIGINT       NOT NULL DEFAULT 0,
    total         BIGINT       NOT NULL DEFAULT 0,
    agi           BIGINT       NOT NULL DEFAULT 0,
    agiprice      BIGINT       NOT NULL DEFAULT 0,
    agitotal      BIGINT       NOT NULL DEFAULT 0,
    cbprice       BIGINT       NOT NULL DEFAULT 0,
    cbtotal       BIGINT       NOT NULL DEFAULT 0,
    tax           BIGINT       NOT NULL DEFAULT 0,
    HS_price      BIGINT       NOT NULL DEFAULT 0,
    HS_total      BIGINT       NOT NULL DEFAULT 0,
    CJ_total      BIGINT       NOT NULL DEFAULT 0,
    JF_Ttotal     BIGINT       NOT NULL DEFAULT 0,
    DF_Ttotal     BIGINT       NOT NULL DEFAULT 0,
    Notes         VARCHAR(250) NOT NULL DEFAULT '',
    XL_BH         BIGINT       NOT NULL DEFAULT 0,
    Sourcedj_jlid BIGINT       NOT NULL DEFAULT 0,
    KP_total      BIGINT       NOT NULL DEFAULT 0,
    ToQty         BIGINT       NOT NULL DEFAULT 0,
    RED_ndx       VARCHAR(1)   NOT NULL DEFAULT 'F',
    DJ_BZmx       INTEGER      NOT NULL DEFAULT 0,
    FamB          VARCHAR(1)   NOT NULL DEFAULT 'O'
);

-- ToQty the quantity later bills took from the row (with the row's sign),
-- RED_ndx 'T' once the bill was reversed, DJ_BZmx 1 goods row, 2 money or
-- account row, 0 other; FamB the family: 'B' buying (6, 28, 34, 161), 'S'
-- selling (11, 12, 13, 24, 26, 45), 'O' the others.
-- Only rows taken from a source row or an order row are found by their
-- source: the index holds those alone (its readers state the same
-- condition), so the many rows without a source leave it alone.
CREATE INDEX dly_bill ON dly (dcode);
CREATE INDEX dly_source_row ON dly (Sourcedj_jlid) WHERE Sourcedj_jlid <> 0;
-- No index by goods: it would cost every posting a leaf per goods row.
-- A goods' rows are the rows of its moves (kc_mx_asof leads with the goods
-- and ends with the row) and the goods rows that make no move, which this
-- index holds alone: rows of the warehouse bills 46 to 49 (their stock is
-- the physical one) and rows of quantity 0 (under cost layers an issue of
-- nothing takes no layer). Every other goods row makes at least one move.
-- Readers state the condition (PostedGoodsRows.h). The bill types are a
-- range, not an IN list: SQLite builds a temporary b-tree for an IN list
-- of an index's condition at every row written to the table.
CREATE INDEX dly_unmoved ON dly (scid, ccid) WHERE scid <> '' AND (qty = 0 OR billstyle BETWEEN 46 AND 49);
-- Rows on an account (money and account rows): goods rows have none and
-- stay out of the index (its readers state "acid <> ''").
CREATE INDEX dly_account ON dly (acid, dcid) WHERE acid <> '';
-- The partner, employee and department a row names, for the check that a
-- record is in use before it goes (a row may name others than its bill),
-- and a partner's rows of a goods (its last price read back after a
-- reversal, delete or change, without the goods' whole history). Stores
-- need none: a row that moves stock leaves its store in sckgoods, the rows
-- that move none are in dly_unmoved.
CREATE INDEX dly_partner ON dly (dcid, scid) WHERE dcid <> '';
CREATE INDEX dly_employee ON dly (zcid) WHERE zcid <> '';
CREATE INDEX dly_department ON dly (proctid) WHERE proctid <> '';

-- Serial numbers and batches of drafts (F_xlh) and of posted bills
-- (D_djxlh); tag 2 main grid, 1 other grid.
CREATE TABLE F_xlh (
    ID        {{ID}},
    dcode     BIGINT       NOT NULL,
    billstyle INTEGER      NOT NULL DEFAULT 0,
    VC_lno    INTEGER      NOT NULL DEFAULT 0,
    scid      VARCHAR(50) NOT NULL DEFAULT '',
    dcid      VARCHAR(25)  NOT NULL DEFAULT '',
    ccid      VARCHAR(25)  NOT NULL DEFAULT '',
    zcid      VARCHAR(25)  NOT NULL DEFAULT '',
    ddataid   VARCHAR(25)  NOT NULL DEFAULT '',
    xlh_no    VARCHAR(60)  NOT NULL DEFAULT '',
    KC_SP_BH  VARCHAR(60)  NOT NULL DEFAULT '',
    KC_SC_RQ  VARCHAR(10)  NOT NULL DEFAULT '',
    tag       INTEGER      NOT NULL DEFAULT 0,
    QTY       BIGINT       NOT NULL DEFAULT 0,
    usedtype  INTEGER      NOT NULL DEFAULT 1
);

CREATE INDEX F_xlh_bill ON F_xlh (dcode);

CREATE TABLE D_djxlh (
    ID        {{ID}},
    dcode     BIGINT       NOT NULL,
    billstyle INTEGER      NOT NULL DEFAULT 0,
    VC_lno    INTEGER      NOT NULL DEFAULT 0,
    scid      VARCHAR(50) NOT NULL DEFAULT '',
    dcid      VARCHAR(25)  NOT NULL DEFAULT '',
    ccid      VARCHAR(25)  NOT NULL DEFAULT '',
    zcid      VARCHAR(25)  NOT NULL DEFAULT '',
    ddataid   VARCHAR(25)  NOT NULL DEFAULT '',
    xlh_no    VARCHAR(60)  NOT NULL DEFAULT '',
    KC_SP_BH  VARCHAR(60)  NOT NULL DEFAULT '',
    KC_SC_RQ  VARCHAR(10)  NOT NULL DEFAULT '',
    tag       INTEGER      NOT NULL DEFAULT 0,
    QTY       BIGINT       NOT NULL DEFAULT 0,
    usedtype  INTEGER      NOT NULL DEFAULT 1
);

CREATE INDEX D_djxlh_bill ON D_djxlh (dcode);

-- Serial numbers of the warehouse bills 46..49 in every state; draft 3
-- while the bill is a draft.
CREATE TABLE cddraftxulie (
    ID     {{ID}},
    dcode  BIGINT      NOT NULL,
    scid   VARCHAR(50) NOT NULL DEFAULT '',
    ccid   VARCHAR(25) NOT NULL DEFAULT '',
    xulie  VARCHAR(60) NOT NULL DEFAULT '',
    SP_PH  VARCHAR(60) NOT NULL DEFAULT '',
    draft  INTEGER     NOT NULL DEFAULT 3,
    tag    INTEGER     NOT NULL DEFAULT 0
);

CREATE INDEX cddraftxulie_bill ON cddraftxulie (dcode, scid);
