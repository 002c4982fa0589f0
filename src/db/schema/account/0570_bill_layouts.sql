-- Bill layouts: what the bill window of each bill type shows.
--
-- J_Dj_style: per bill type its layout family (the templates below) and the
-- grid flags SJZD (character 1 "1": the main grid, 3 and 4 the second grid,
-- 5 the gift grid).
CREATE TABLE J_Dj_style (
    billstyle INTEGER     NOT NULL PRIMARY KEY,
    family    VARCHAR(10) NOT NULL DEFAULT '',
    SJZD      VARCHAR(5)  NOT NULL DEFAULT '10000'
);

-- J_Dj_head: the header fields of a bill type by field number head_ord
-- (0 bill date .. 29 cost given by hand); a field without a row is hidden.
-- DataType is the base kind of the field's control.
CREATE TABLE J_Dj_head (
    billstyle  INTEGER     NOT NULL,
    head_ord   INTEGER     NOT NULL,
    dis_fsName VARCHAR(40) NOT NULL DEFAULT '',
    StringNo   INTEGER     NOT NULL DEFAULT 0,
    Visible    INTEGER     NOT NULL DEFAULT 1,
    Enabled    INTEGER     NOT NULL DEFAULT 1,
    Readonly   INTEGER     NOT NULL DEFAULT 0,
    Required   INTEGER     NOT NULL DEFAULT 0,
    DataType   INTEGER     NOT NULL DEFAULT 0,
    BtnVisible INTEGER     NOT NULL DEFAULT 1,
    PRIMARY KEY (billstyle, head_ord)
);

-- J_Dj_col: the grid columns of a bill type by column number (0..130) and
-- grid (SJ_dq 0 the main grid, 1 the second grid). ZD_mc is the caption of
-- the grid's column kind, Col_mc the field of a stored row that fills it,
-- col_ord the place; canset, zu_no and display serve the column set-up
-- (switchable, switched together with the same group other than '0',
-- listed).
CREATE TABLE J_Dj_col (
    billstyle  INTEGER     NOT NULL,
    SJ_dq      INTEGER     NOT NULL DEFAULT 0,
    columnno   INTEGER     NOT NULL,
    ZD_mc      VARCHAR(40) NOT NULL DEFAULT '',
    dis_fsname VARCHAR(40) NOT NULL DEFAULT '',
    stringno   INTEGER     NOT NULL DEFAULT 0,
    col_ord    INTEGER     NOT NULL DEFAULT 0,
    Col_mc     VARCHAR(40) NOT NULL DEFAULT '',
    visible    INTEGER     NOT NULL DEFAULT 1,
    enabled    INTEGER     NOT NULL DEFAULT 1,
    readonly   INTEGER     NOT NULL DEFAULT 0,
    required   INTEGER     NOT NULL DEFAULT 0,
    canset     INTEGER     NOT NULL DEFAULT 1,
    zu_no      VARCHAR(10) NOT NULL DEFAULT '0',
    display    INTEGER     NOT NULL DEFAULT 1,
    PRIMARY KEY (billstyle, SJ_dq, columnno)
);

-- The layout templates of the families, from which the built-in bill types
-- are seeded (and a type's layout can be set back).
CREATE TABLE J_Dj_headmb (
    family     VARCHAR(10) NOT NULL,
    head_ord   INTEGER     NOT NULL,
    dis_fsName VARCHAR(40) NOT NULL DEFAULT '',
    Required   INTEGER     NOT NULL DEFAULT 0,
    DataType   INTEGER     NOT NULL DEFAULT 0,
    BtnVisible INTEGER     NOT NULL DEFAULT 1,
    PRIMARY KEY (family, head_ord)
);

CREATE TABLE J_Dj_colmb (
    family     VARCHAR(10) NOT NULL,
    SJ_dq      INTEGER     NOT NULL DEFAULT 0,
    columnno   INTEGER     NOT NULL,
    ZD_mc      VARCHAR(40) NOT NULL DEFAULT '',
    dis_fsname VARCHAR(40) NOT NULL DEFAULT '',
    col_ord    INTEGER     NOT NULL DEFAULT 0,
    Col_mc     VARCHAR(40) NOT NULL DEFAULT '',
    visible    INTEGER     NOT NULL DEFAULT 1,
    canset     INTEGER     NOT NULL DEFAULT 1,
    PRIMARY KEY (family, SJ_dq, columnno)
);
