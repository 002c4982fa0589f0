-- Physical (warehouse) stock, kept apart from book stock by the warehouse
-- bills 46-49 once "factstocks" is "1": sw_kc by goods, warehouse, batch
-- and expiry date (Qsw_kc its opening), the serials in it (sw_kc_xlh,
-- Qsw_kc_xlh), one signed move per row side (sw_mx) and the closing per
-- closed period (sw_qm). Quantities of scale 8.
CREATE TABLE sw_kc (
    swkcid  {{ID}},
    scid    VARCHAR(50) NOT NULL,
    ccid    VARCHAR(25) NOT NULL,
    SP_PH   VARCHAR(60) NOT NULL DEFAULT '',
    SC_RQ   VARCHAR(10) NOT NULL DEFAULT '',
    Qty     BIGINT      NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX sw_kc_key ON sw_kc (scid, ccid, SP_PH, SC_RQ);

CREATE TABLE Qsw_kc (
    swkcid  {{ID}},
    scid    VARCHAR(50) NOT NULL,
    ccid    VARCHAR(25) NOT NULL,
    SP_PH   VARCHAR(60) NOT NULL DEFAULT '',
    SC_RQ   VARCHAR(10) NOT NULL DEFAULT '',
    Qty     BIGINT      NOT NULL DEFAULT 0
);

CREATE INDEX Qsw_kc_key ON Qsw_kc (scid, ccid, SP_PH, SC_RQ);

CREATE TABLE sw_kc_xlh (
    ID      {{ID}},
    swkcid  BIGINT      NOT NULL,
    scid    VARCHAR(50) NOT NULL,
    XULIE   VARCHAR(60) NOT NULL
);

CREATE UNIQUE INDEX sw_kc_xlh_serial ON sw_kc_xlh (scid, XULIE);
CREATE INDEX sw_kc_xlh_row ON sw_kc_xlh (swkcid, XULIE);

CREATE TABLE Qsw_kc_xlh (
    ID      {{ID}},
    swkcid  BIGINT      NOT NULL,
    scid    VARCHAR(50) NOT NULL DEFAULT '',
    XULIE   VARCHAR(60) NOT NULL
);

CREATE INDEX Qsw_kc_xlh_row ON Qsw_kc_xlh (swkcid, XULIE);

CREATE TABLE sw_mx (
    id        {{ID}},
    PostSeq   BIGINT      NOT NULL DEFAULT 0,
    LineNo    INTEGER     NOT NULL DEFAULT 0,
    dcode     BIGINT      NOT NULL,
    dj_jlid   BIGINT      NOT NULL,
    billstyle INTEGER     NOT NULL,
    Date      VARCHAR(10) NOT NULL,
    Period    INTEGER     NOT NULL,
    scid      VARCHAR(50) NOT NULL,
    ccid      VARCHAR(25) NOT NULL,
    SP_PH     VARCHAR(60) NOT NULL DEFAULT '',
    SC_RQ     VARCHAR(10) NOT NULL DEFAULT '',
    swkcid    BIGINT      NOT NULL DEFAULT 0,
    Qty       BIGINT      NOT NULL DEFAULT 0
);

CREATE INDEX sw_mx_asof ON sw_mx (scid, ccid, Period, Date, Qty);
CREATE INDEX sw_mx_bill ON sw_mx (dcode);

CREATE TABLE sw_qm (
    Period  INTEGER     NOT NULL,
    scid    VARCHAR(50) NOT NULL,
    ccid    VARCHAR(25) NOT NULL,
    swkcid  BIGINT      NOT NULL DEFAULT 0,
    Qty     BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Period, scid, ccid, swkcid)
);

-- The settlement lines of shipped or consigned goods: the settling bill
-- jsdcode settles Qty of the delivery row dj_jlid of bill sdcode for the
-- tax-included amount HS_total (tax its tax rate); type 24 or 26.
CREATE TABLE J_Fhjs_dj (
    ID       {{ID}},
    jsdcode  BIGINT      NOT NULL,
    sdcode   BIGINT      NOT NULL,
    scid     VARCHAR(50) NOT NULL DEFAULT '',
    dj_jlid  BIGINT      NOT NULL,
    Qty      BIGINT      NOT NULL DEFAULT 0,
    HS_total BIGINT      NOT NULL DEFAULT 0,
    tax      BIGINT      NOT NULL DEFAULT 0,
    type     INTEGER     NOT NULL DEFAULT 0,
    dcid     VARCHAR(25) NOT NULL DEFAULT ''
);

CREATE INDEX J_Fhjs_dj_delivery ON J_Fhjs_dj (sdcode, dj_jlid);
CREATE INDEX J_Fhjs_dj_settling ON J_Fhjs_dj (jsdcode);

-- The fee shares of the fee bills 160 and 165: one row per goods row that
-- receives a share (originaldj_jlid), with the share in total and its tax
-- in HS_total; and the fee items the bill allocates (J_FYtoMx).
CREATE TABLE J_Dj_fy (
    ID              {{ID}},
    dcode           BIGINT      NOT NULL,
    dj_jlid         BIGINT      NOT NULL DEFAULT 0,
    billstyle       INTEGER     NOT NULL DEFAULT 0,
    date            VARCHAR(10) NOT NULL DEFAULT '',
    period          INTEGER     NOT NULL DEFAULT 0,
    dcid            VARCHAR(25) NOT NULL DEFAULT '',
    ccid            VARCHAR(25) NOT NULL DEFAULT '',
    scid            VARCHAR(50) NOT NULL DEFAULT '',
    qty             BIGINT      NOT NULL DEFAULT 0,
    total           BIGINT      NOT NULL DEFAULT 0,
    HS_total        BIGINT      NOT NULL DEFAULT 0,
    CJ_total        BIGINT      NOT NULL DEFAULT 0,
    originaldj_jlid BIGINT      NOT NULL DEFAULT 0
);

CREATE INDEX J_Dj_fy_bill ON J_Dj_fy (dcode);
CREATE INDEX J_Dj_fy_target ON J_Dj_fy (originaldj_jlid);

CREATE TABLE J_FYtoMx (
    ID         {{ID}},
    dcode      BIGINT      NOT NULL,
    feeitem_id BIGINT      NOT NULL DEFAULT 0,
    total      BIGINT      NOT NULL DEFAULT 0,
    taxrate    BIGINT      NOT NULL DEFAULT 0,
    HS_total   BIGINT      NOT NULL DEFAULT 0,
    BZ         VARCHAR(10) NOT NULL DEFAULT ''
);

CREATE INDEX J_FYtoMx_bill ON J_FYtoMx (dcode);

-- Layers of one goods and store read oldest first; the batch picker's
-- order (expiry date, batch).
CREATE INDEX sckgoods_layer_order ON sckgoods (scid, ccid, ID);
CREATE INDEX sckgoods_expiry ON sckgoods (scid, KC_SC_RQ, KC_SP_BH, ID);
