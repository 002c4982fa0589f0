-- Production templates: one produced product (mb_ndx.scid) and the goods
-- it is assembled from (kind 1) or split into (kind 2). mb_dly holds the
-- template's rows: the component rows (cMode 1) with their quantity per
-- produced unit and, for split templates, their share of the amount
-- (Rate), and the produced product's own row (cMode 0). Quantities and
-- ratios of scale 8.
CREATE TABLE mb_ndx (
    ID         {{ID}},
    TypeACode  VARCHAR(25)  NOT NULL DEFAULT '',
    wh_mc      VARCHAR(100) NOT NULL DEFAULT '',
    BZ         VARCHAR(225) NOT NULL DEFAULT '',
    scid       VARCHAR(50)  NOT NULL DEFAULT '',
    TypeKind   INTEGER      NOT NULL DEFAULT 1
);

CREATE INDEX mb_ndx_product ON mb_ndx (scid);

CREATE TABLE mb_dly (
    ID         {{ID}},
    NdxId      BIGINT       NOT NULL,
    scid       VARCHAR(50)  NOT NULL DEFAULT '',
    Qty        BIGINT       NOT NULL DEFAULT 0,
    Rate       BIGINT       NOT NULL DEFAULT 0,
    cMode      INTEGER      NOT NULL DEFAULT 1
);

CREATE INDEX mb_dly_template ON mb_dly (NdxId);
