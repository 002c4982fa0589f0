-- The fee items of the fee allocation bills (160 采购费用分配单, 165
-- 委外加工费用分配单): a fee bill's row names one of them instead of an
-- account. isTax is 1 when the fee carries tax. Codes and names never
-- repeat ("Suc_Fyzu_lx" refuses them before the keys would).
CREATE TABLE J_Fyzu_lx (
    dataid {{ID}},
    acode  VARCHAR(26) NOT NULL,
    wh_mc  VARCHAR(66) NOT NULL,
    isTax  INTEGER     NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX J_Fyzu_lx_code ON J_Fyzu_lx (acode);
CREATE UNIQUE INDEX J_Fyzu_lx_name ON J_Fyzu_lx (wh_mc);

-- The fee item picker's texts: its grid and edit captions, its titles and
-- its refusals (formatted with the item's name).
INSERT INTO B_Strlb (Version, stringno, strings) VALUES
    (1, 2805, '费用编号'),
    (1, 2806, '费用名称'),
    (1, 2943, '是否含税');

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2272, '费用项目', 'LANG_MSG_MESSAGE2272'),
    (1, 2275, '选择费用项目', 'LANG_MSG_MESSAGE2275'),
    (1, 2276, '费用项目[%s]的编号或名称与其它费用项目相同，不能保存！', 'LANG_MSG_MESSAGE2276'),
    (1, 2277, '费用项目[%s]已被费用分配单使用，不能删除！', 'LANG_MSG_MESSAGE2277'),
    (1, 2278, '费用项目[%s]已被费用分配单使用，不能修改！', 'LANG_MSG_MESSAGE2278');
