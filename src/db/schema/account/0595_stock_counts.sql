-- Stock counts ("库存盘点"): a count header per store (Kc_pddlead) and its
-- counted lines (KC_PDDmx). A line is one goods, batch and expiry date of
-- the store, identified by its own DetailOrder; Qty is the book stock the
-- line was counted against, JC_NUM the counted quantity, Price the unit
-- cost (all scale 8). A count never changes stock itself: its differences
-- become the gain (14) and loss (9) drafts, which change it when posted.
-- GX_Tag 1 while a count window holds the count open, 0 otherwise.
CREATE TABLE Kc_pddlead (
    id       {{ID}},
    ccid     VARCHAR(25)  NOT NULL DEFAULT '',
    Date     VARCHAR(10)  NOT NULL DEFAULT '',
    EType    VARCHAR(25)  NOT NULL DEFAULT '',
    Name     VARCHAR(100) NOT NULL DEFAULT '',
    Remark   VARCHAR(200) NOT NULL DEFAULT '',
    GX_Tag   INTEGER      NOT NULL DEFAULT 0,
    MOD_RQ   VARCHAR(10)  NOT NULL DEFAULT ''
);

CREATE INDEX Kc_pddlead_store ON Kc_pddlead (ccid, Date);

CREATE TABLE KC_PDDmx (
    DetailOrder {{ID}},
    ID          BIGINT       NOT NULL,
    scid        VARCHAR(50)  NOT NULL,
    KC_SP_BH    VARCHAR(60)  NOT NULL DEFAULT '',
    KC_SC_RQ    VARCHAR(10)  NOT NULL DEFAULT '',
    Qty         BIGINT       NOT NULL DEFAULT 0,
    JC_NUM      BIGINT       NOT NULL DEFAULT 0,
    Price       BIGINT       NOT NULL DEFAULT 0,
    Date        VARCHAR(10)  NOT NULL DEFAULT ''
);

CREATE INDEX KC_PDDmx_count ON KC_PDDmx (ID, scid, KC_SP_BH, KC_SC_RQ);

-- The texts of the count windows and their refusals: 2110 the delete
-- question, 2222 a draft that could not be saved, 2254 a count line of a
-- goods the store cannot hold, 2255 a count of a store that does not exist
-- or of a count that is not the store's.
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2110, '确信要删除仓库[%s]的盘点数据吗？', 'LANG_MSG_MESSAGE2110'),
    (1, 2222, '保存草稿失败！', 'LANG_MSG_MESSAGE2222'),
    (1, 2254, '商品[%s]不是这个仓库能盘点的商品！', 'LANG_MSG_MESSAGE2254'),
    (1, 2255, '没有这个仓库或这次盘点不属于这个仓库！', 'LANG_MSG_MESSAGE2255');

INSERT INTO B_Strlb (Version, stringno, strings) VALUES
    (1, 1020, '库存盘点'),
    (1, 1397, '草稿已经生成！'),
    (1, 1401, '商品编号'),
    (1, 1403, '规格'),
    (1, 1404, '型号'),
    (1, 1513, '单价'),
    (1, 1553, '行号'),
    (1, 1676, '库存金额'),
    (1, 1719, '全部盘点'),
    (1, 1789, '审核人'),
    (1, 1790, '盘点数量'),
    (1, 1791, '盈亏数量'),
    (1, 1792, '盈亏金额'),
    (1, 1793, '盘点录入'),
    (1, 1794, '删除盘点'),
    (1, 1795, '增加商品'),
    (1, 2105, '操作没有成功！'),
    (1, 3320, '商品全名'),
    (1, 3327, '盘点日期'),
    (1, 3347, '记帐人');

-- An opening batch entered twice for a goods in a store.
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2256, '这个批号和到期日期已经有期初数据了，不能重复录入。', 'LANG_MSG_MESSAGE2256');

-- The serial lines of the posted bills by serial (the serial tracking of
-- book stock looks a whole serial up without reading every line).
CREATE INDEX D_djxlh_serial ON D_djxlh (xlh_no, scid);
